/*
 * Runs animator state machines and particle timers once a frame, driven by
 * AnimationSystem::OnAfterLateUpdate, whose lists components join in OnEnable and leave in
 * OnDisable. Play and Rebind only leave requests; AdvanceStates takes them up at the next step,
 * before it moves time, fires clip events, updates behaviours and tries transitions. SampleCurves
 * then applies the curves of the state that results. state_ points into the controller's state
 * list, so it must be cleared when the controller is replaced. Event handlers and behaviours can
 * call back into the animator, so state is checked again after events fire.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/ClipSampling.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Assets.h"

namespace engine {

// The result points into `states`, so it holds only while the controller lives and that list is
// unchanged. With duplicate names the first one is found.
const AnimatorStateDefinition* AnimatorController::FindState(std::string_view n) const {
    for (const auto& s : states)
        if (s.name == n) return &s;
    return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view n) const {
    for (const auto& p : parameters)
        if (p.name == n) return &p;
    return nullptr;
}

namespace {
const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}
}  // namespace

// The old controller may be freed by the assignment, so the pointer into it and the request naming
// one of its states go too. The new default state is entered at the next step.
void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    state_ = nullptr;
    stateTime_ = 0.0f;
    pendingPlay_.clear();
    ResetParameters();
}

// Also drops parameters that setters created while there was no controller.
void Animator::ResetParameters() {
    params_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters)
        params_[p.name] = Value{p.type, p.defaultFloat, p.defaultInt, p.defaultBool};
}

// Without a controller a setter creates the parameter, and its first type sticks: a later setter
// of another type is refused. With a controller only declared parameters can be written.
Animator::Value* Animator::Param(std::string_view name, AnimatorParameterType wanted, bool forWrite) {
    auto it = params_.find(name);
    if (it == params_.end() && forWrite && !controller_) {
        it = params_.emplace(std::string(name), Value{wanted}).first;
        return &it->second;
    }
    if (it == params_.end() || it->second.type != wanted) {
        std::string object = alive() ? gameObject().name() : std::string("?");
        // The key holds the animator and the name, so a setter called every frame warns once.
        Assets::WarnOnce("animator parameter:" + std::to_string(GetInstanceID()) + ":" + std::string(name),
                         "Animator on '" + object + "': no " + TypeName(wanted) + " parameter '" +
                             std::string(name) + "'; ignored");
        return nullptr;
    }
    return &it->second;
}

const Animator::Value* Animator::Param(std::string_view name) const {
    auto it = params_.find(name);
    return it == params_.end() ? nullptr : &it->second;
}

void Animator::Log(AnimatorLogEntry::Kind kind, std::string_view name, float value) {
    log_.push_back({kind, std::string(name), value, Engine::TryCurrent() ? Time::frameCount() : 0});
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Param(name, AnimatorParameterType::Float, true)) {
        v->f = value;
        Log(AnimatorLogEntry::Kind::SetFloat, name, value);
    }
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Param(name, AnimatorParameterType::Int, true)) {
        v->i = value;
        Log(AnimatorLogEntry::Kind::SetInteger, name, static_cast<float>(value));
    }
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Param(name, AnimatorParameterType::Bool, true)) {
        v->b = value;
        Log(AnimatorLogEntry::Kind::SetBool, name, value ? 1.0f : 0.0f);
    }
}
void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Param(name, AnimatorParameterType::Trigger, true)) {
        // Stays set until a transition that names it is taken, ResetTrigger is called or the
        // parameters are reset.
        v->b = true;
        Log(AnimatorLogEntry::Kind::SetTrigger, name, 1.0f);
    }
}
void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Param(name, AnimatorParameterType::Trigger, true)) {
        v->b = false;
        Log(AnimatorLogEntry::Kind::ResetTrigger, name, 0.0f);
    }
}

// The getters give 0 or false for a missing parameter or one of another type, without the warning
// that setters log.
float Animator::GetFloat(std::string_view name) const {
    const Value* v = Param(name);
    return v && v->type == AnimatorParameterType::Float ? v->f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    const Value* v = Param(name);
    return v && v->type == AnimatorParameterType::Int ? v->i : 0;
}
bool Animator::GetBool(std::string_view name) const {
    const Value* v = Param(name);
    return v && v->type == AnimatorParameterType::Bool && v->b;
}
bool Animator::GetTrigger(std::string_view name) const {
    const Value* v = Param(name);
    return v && v->type == AnimatorParameterType::Trigger && v->b;
}
bool Animator::HasParameter(std::string_view name) const { return Param(name) != nullptr; }

void Animator::Play(std::string_view stateName, int /*layer*/, float normalizedTime) {
    if (!HasState(stateName)) {
        std::string object = alive() ? gameObject().name() : std::string("?");
        Assets::WarnOnce("animator state:" + std::to_string(GetInstanceID()) + ":" + std::string(stateName),
                         "Animator on '" + object + "': no state '" + std::string(stateName) + "'; ignored");
        return;
    }
    // Stored by name until the next step; a second Play before then replaces the first. The start
    // is a fraction of the state's length: 0.5 in a 2 second clip starts at 1 second.
    pendingPlay_ = std::string(stateName);
    pendingPlayTime_ = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
    Log(AnimatorLogEntry::Kind::Play, stateName, pendingPlayTime_);
}

bool Animator::HasState(std::string_view stateName) const {
    return controller_ && controller_->FindState(stateName) != nullptr;
}

// Parameters written between this call and the next step are reset as well.
void Animator::Rebind() { pendingRebind_ = true; }

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    lookAt_.weight = weight;
    lookAt_.bodyWeight = bodyWeight;
    lookAt_.headWeight = headWeight;
    lookAt_.eyesWeight = eyesWeight;
    lookAt_.clampWeight = clampWeight;
}

void Animator::SetEventHandler(std::string functionName, std::function<void()> handler) {
    eventHandlers_[std::move(functionName)] = std::move(handler);
}

void Animator::FireEvent(std::string_view functionName) {
    auto it = eventHandlers_.find(functionName);
    // An empty handler counts as none, since calling an empty std::function throws.
    if (it == eventHandlers_.end() || !it->second) {
        std::string object = alive() ? gameObject().name() : std::string("?");
        Assets::WarnOnce("animation event:" + std::to_string(GetInstanceID()) + ":" + std::string(functionName),
                         "Animation event '" + std::string(functionName) + "' on '" + object +
                             "' has no receiver");
        return;
    }
    auto handler = it->second;  // the handler may replace itself
    handler();
}

// A state without a clip counts as one second long, so exit times and offsets still have a length
// to work with.
float Animator::StateLength(const AnimatorStateDefinition& s) const { return s.clip ? s.clip->length() : 1.0f; }

AnimatorStateInfo Animator::Info() const {
    AnimatorStateInfo info;
    const AnimatorStateDefinition* s = state_;
    float time = stateTime_;
    // Before the first step, callers are told of the state that will be entered by default, at
    // time 0.
    if (!s && controller_ && !controller_->states.empty()) {
        s = controller_->FindState(controller_->defaultState);
        if (!s) s = &controller_->states.front();
        time = 0.0f;
    }
    if (!s) return info;
    info.name = s->name;
    info.length = StateLength(*s);
    info.speed = s->speed;
    info.loop = s->clip && s->clip->isLooping();
    // Not wrapped for loops: 5 seconds into a 2 second clip reads 2.5. A zero length reads 1, as
    // finished.
    info.normalizedTime = info.length > 0.0f ? time / info.length : 1.0f;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const { return Info(); }

// An empty condition list holds, and a parameter that does not exist makes the transition fail
// without a warning.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const Value* v = Param(c.parameter);
        if (!v) return false;
        float number = v->type == AnimatorParameterType::Float ? v->f
                       : v->type == AnimatorParameterType::Int ? static_cast<float>(v->i)
                                                                : (v->b ? 1.0f : 0.0f);
        bool flag = v->b;
        bool ok = false;
        switch (c.mode) {
            case AnimatorCondition::Mode::If: ok = flag; break;
            case AnimatorCondition::Mode::IfNot: ok = !flag; break;
            case AnimatorCondition::Mode::Greater: ok = number > c.threshold; break;
            case AnimatorCondition::Mode::Less: ok = number < c.threshold; break;
            case AnimatorCondition::Mode::Equals: ok = number == c.threshold; break;
            case AnimatorCondition::Mode::NotEqual: ok = number != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::TryTransition(const std::vector<AnimatorTransition>& list, float previousNormalized) {
    AnimatorStateInfo info = Info();
    for (const auto& t : list) {
        if (t.hasExitTime) {
            float now = info.normalizedTime;
            bool reached;
            // In a loop the exit time counts only in the step that crosses it, once per round:
            // with exit time 0.75, going from 1.7 to 1.8 crosses it, while 1.8 to 1.9 does not.
            // Otherwise it stays reached, so a condition that comes true later can still let the
            // transition go.
            if (info.loop && t.exitTime < 1.0f)
                reached = now > previousNormalized &&
                          std::floor(now - t.exitTime) != std::floor(previousNormalized - t.exitTime);
            else
                reached = now >= t.exitTime;
            if (!reached) continue;
        }
        if (!ConditionsHold(t)) continue;
        const AnimatorStateDefinition* next = controller_->FindState(t.destination);
        if (!next) {
            Assets::WarnOnce("animator state:" + std::to_string(GetInstanceID()) + ":" + t.destination,
                             "Animator transition to a missing state '" + t.destination + "'; ignored");
            continue;
        }
        // Triggers are used up only once the transition is certain, so a refused one leaves them
        // set. Doing this before Exit and Enter keeps a trigger that a behaviour sets again in
        // those callbacks.
        for (const auto& c : t.conditions) {
            auto it = params_.find(c.parameter);
            if (it != params_.end() && it->second.type == AnimatorParameterType::Trigger) it->second.b = false;
        }
        Exit();
        Enter(*next, t.offset);
        return true;
    }
    return false;
}

void Animator::Enter(const AnimatorStateDefinition& state, float normalizedTime) {
    state_ = &state;
    stateTime_ = normalizedTime * StateLength(state);
    justEntered_ = true;
    Log(AnimatorLogEntry::Kind::EnterState, state.name, normalizedTime);
    AnimatorStateInfo info = Info();
    for (std::size_t i = 0; i < behaviours_.size(); ++i)
        if (behaviours_[i].state == state.name) behaviours_[i].behaviour->OnStateEnter(*this, info, 0);
}

void Animator::Exit() {
    if (!state_) return;
    AnimatorStateInfo info = Info();
    // Copied because a callback may replace the controller, which clears state_ while the loop
    // still needs the name.
    std::string name = state_->name;
    for (std::size_t i = 0; i < behaviours_.size(); ++i)
        if (behaviours_[i].state == name) behaviours_[i].behaviour->OnStateExit(*this, info, 0);
}

// Fires events after `from` and up to and including `to`, so an event on the border of two steps
// fires once. In a looping 2 second clip with an event at 0.5, a step from 1.9 to 2.6 fires it at
// 2.5, in the second round.
void Animator::FireClipEvents(float from, float to) {
    if (!state_ || !state_->clip || state_->clip->events().empty() || !(to > from)) return;
    const AnimationClip& clip = *state_->clip;
    float length = clip.length();
    if (length <= 0.0f) return;
    const AnimatorStateDefinition* firing = state_;
    int firstLoop = clip.isLooping() ? static_cast<int>(std::floor(from / length)) : 0;
    int lastLoop = clip.isLooping() ? static_cast<int>(std::floor(to / length)) : 0;
    // The cap bounds the work when a huge step covers very many rounds of a short clip.
    for (int loop = firstLoop; loop <= lastLoop && loop - firstLoop < 1000; ++loop) {
        for (const auto& e : clip.events()) {
            float at = static_cast<float>(loop) * length + e.time;
            if (at > from && at <= to) {
                FireEvent(e.functionName);
                if (state_ != firing) return;  // a handler changed the state
            }
        }
    }
}

void Animator::StepAnimator(float dt) {
    if (!controller_ || controller_->states.empty()) return;
    // States move first, so a state entered in this step shows its curves in the same frame.
    AdvanceStates(dt);
    SampleCurves();
}

void Animator::SampleCurves() {
    if (!state_ || !state_->clip || state_->clip->curves().empty() || !alive()) return;
    const AnimationClip& clip = *state_->clip;
    const float length = clip.length();
    float time = stateTime_;
    // stateTime_ keeps growing past the clip's end, so it is folded here: at 5 seconds, a 2 second
    // clip samples 1 if it loops and holds 2 if not.
    if (length <= 0.0f) {
        time = 0.0f;
    } else if (clip.isLooping()) {
        time = std::fmod(time, length);
    } else {
        time = std::min(time, length);
    }
    SampleClipCurves(clip, time, gameObject(), [this, &clip](std::string_view path, std::string_view what) {
        Assets::WarnOnce("animator curve:" + std::to_string(GetInstanceID()) + ":" + clip.name() + ":" +
                             std::string(path) + ":" + std::string(what),
                         "Animator on '" + gameObject().name() + "': clip '" + clip.name() + "' animates '" +
                             std::string(path) + "', which has no " + std::string(what) + "; skipped");
    });
}

void Animator::AdvanceStates(float dt) {
    // Handled before a pending Play, so that request survives the rebind. The dropped state gets
    // no OnStateExit.
    if (pendingRebind_) {
        pendingRebind_ = false;
        ResetParameters();
        state_ = nullptr;
    }
    if (!pendingPlay_.empty()) {
        const AnimatorStateDefinition* target = controller_->FindState(pendingPlay_);
        // Cleared before Enter, so a Play called from OnStateEnter is kept for the next step.
        // Entering takes up the whole step; time starts to move in the following one.
        pendingPlay_.clear();
        if (target) {
            Exit();
            Enter(*target, pendingPlayTime_);
            return;
        }
    }
    if (!state_) {
        const AnimatorStateDefinition* first = controller_->FindState(controller_->defaultState);
        Enter(first ? *first : controller_->states.front(), 0.0f);
        return;
    }
    float previous = Info().normalizedTime;
    float stateSpeed = state_->speed * speed_;
    if (!state_->speedParameter.empty()) stateSpeed *= GetFloat(state_->speedParameter);
    // A negative or non-finite product gives no movement, so states do not run backwards. Speeds 2
    // and 0.5 with a parameter of 1.5 and a dt of 0.02 move the state by 0.03 seconds.
    float step = std::isfinite(dt * stateSpeed) ? std::max(0.0f, dt * stateSpeed) : 0.0f;
    // FireClipEvents leaves out its start time, so the first step begins a hair earlier; otherwise
    // an event at time 0 would be missed.
    float from = justEntered_ ? stateTime_ - 1e-6f : stateTime_;
    justEntered_ = false;
    stateTime_ += step;
    const AnimatorStateDefinition* current = state_;
    FireClipEvents(from, stateTime_);
    // A handler that replaced the controller has left state_ null, and the code below reads
    // through it.
    if (state_ != current) return;
    AnimatorStateInfo info = Info();
    for (std::size_t i = 0; i < behaviours_.size(); ++i)
        if (behaviours_[i].state == state_->name) behaviours_[i].behaviour->OnStateUpdate(*this, info, 0);
    // Transitions from any state go first, and at most one transition is taken in a step.
    if (TryTransition(controller_->anyStateTransitions, previous)) return;
    TryTransition(state_->transitions, previous);
}

void Animator::OnEnable() { Engine::Current().GetSystem<AnimationSystem>().Add(*this); }

void Animator::OnDisable() {
    if (auto* e = Engine::TryCurrent())
        if (auto* s = e->FindSystem<AnimationSystem>()) s->Remove(*this);
}

// --- particles ---

template <class F>
void ParticleSystem::ForEach(bool withChildren, F f) {
    f(*this);
    if (!withChildren || !alive()) return;
    // The search can return this system too, which has already been handled.
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(false))
        if (p != this) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        // Play after a pause resumes where it stood; otherwise it starts from 0, even if already
        // playing. Live particles are kept.
        if (!p.paused_) p.time_ = 0.0f;
        p.playing_ = true;
        p.paused_ = false;
    });
}
void ParticleSystem::Stop(bool withChildren) {
    // Live particles are not removed; they go on ageing in StepParticles until they expire or
    // Clear is called.
    ForEach(withChildren, [](ParticleSystem& p) {
        p.playing_ = p.paused_ = false;
        p.time_ = 0.0f;
    });
}
void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        if (p.playing_) p.paused_ = true;
    });
}
void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}
void ParticleSystem::Emit(int count) {
    // A particle is just its remaining lifetime. A count of zero or less adds none, and one call
    // adds at most 100000.
    for (int i = 0; i < count && i < 100000; ++i) particles_.push_back(startLifetime_);
}

void ParticleSystem::OnEnable() {
    Engine::Current().GetSystem<AnimationSystem>().Add(*this);
    if (playOnAwake_) Play(false);
}
void ParticleSystem::OnDisable() {
    Stop(false);
    Clear(false);
    if (auto* e = Engine::TryCurrent())
        if (auto* s = e->FindSystem<AnimationSystem>()) s->Remove(*this);
}

void ParticleSystem::StepParticles(float dt) {
    if (paused_) return;
    // Ageing comes before the playing check so that particles outlive a stopped system; only a
    // pause freezes them.
    for (float& life : particles_) life -= dt;
    std::erase_if(particles_, [](float life) { return life <= 0.0f; });
    if (!playing_) return;
    time_ += dt;
    if (time_ >= duration_) {
        // The overshoot carries into the next round: with duration 2, time 2.2 becomes 0.2. A zero
        // duration ends playback instead, as fmod by 0 gives NaN.
        if (loop_ && duration_ > 0.0f) {
            time_ = std::fmod(time_, duration_);
        } else {
            playing_ = false;
            time_ = duration_;
        }
    }
}

// --- system ---

template <class T>
void AnimationSystem::Add(std::vector<Handle<T>>& v, T& item) {
    Handle<T> h(&item);
    // Adding an item twice would step it twice a frame.
    if (std::find(v.begin(), v.end(), h) == v.end()) v.push_back(h);
}
template <class T>
void AnimationSystem::Remove(std::vector<Handle<T>>& v, T& item) {
    std::erase_if(v, [&](const Handle<T>& h) { return h.Raw() == &item; });
}

void AnimationSystem::OnAfterLateUpdate() {
    std::erase_if(animators_, [](const Handle<Animator>& h) { return !h; });
    std::erase_if(particles_, [](const Handle<ParticleSystem>& h) { return !h; });
    // Iterates over a copy because handlers can enable or disable components and so change the
    // list. Newcomers wait for the next frame, and those disabled meanwhile are skipped by the
    // check below.
    auto animators = animators_;
    for (auto& h : animators) {
        Animator* a = h.Get();
        if (!a || !a->isActiveAndEnabled()) continue;
        float dt = a->updateMode() == AnimatorUpdateMode::UnscaledTime ? engine_.time().unscaledDeltaTime
                                                                       : engine_.time().deltaTime;
        a->StepAnimator(dt);
        // Checked again because the step may have run handlers that disabled or destroyed this
        // animator. IK callbacks come after curve sampling, so they can adjust its result.
        if (!a->alive() || !a->isActiveAndEnabled() || !a->ikPass()) continue;
        // Held by handle so the loop can stop when a callback destroys the object.
        Handle<GameObject> owner(&a->gameObject());
        for (Behaviour* b : owner->GetComponents<Behaviour>()) {
            if (!owner) break;
            if (b->alive() && b->isActiveAndEnabled()) b->OnAnimatorIK(0);
        }
    }
    // Copied after the animators have run, so a system that one of their handlers enabled is
    // stepped in this same frame.
    auto particles = particles_;
    for (auto& h : particles)
        if (ParticleSystem* p = h.Get(); p && p->isActiveAndEnabled()) p->StepParticles(engine_.time().deltaTime);
}

}  // namespace engine
