#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Animator;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// One test of a transition on a parameter. A trigger condition (If on a trigger) is met
// while the trigger is set, and consumes it when its transition is taken.
struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    Mode mode = Mode::If;
    std::string parameter;
    float threshold = 0.0f;
};

// Transitions are instant: the next state starts at the transition's offset.
struct AnimatorTransition {
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    // With an exit time, the transition waits until the state's normalised time reaches it
    // (within the current loop for a looping state).
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float offset = 0.0f;
};

struct AnimatorStateDefinition {
    std::string name;
    // A state without a clip is empty: it lasts one second and does not loop.
    std::shared_ptr<AnimationClip> clip;
    float speed = 1.0f;
    // When set, the float parameter of that name multiplies the speed.
    std::string speedParameter;
    std::vector<AnimatorTransition> transitions;
};

// A data-driven state machine, shared by the animators that use it. Its first state
// (or the one named `defaultState`) is entered when an animator starts. It is not changed
// once animators use it: build a new one and hand that over instead.
struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateDefinition> states;
    std::string defaultState;
    // Tested from every state before the state's own transitions.
    std::vector<AnimatorTransition> anyStateTransitions;

    const AnimatorStateDefinition* FindState(std::string_view name) const;
    const AnimatorParameter* FindParameter(std::string_view name) const;
};

struct AnimatorStateInfo {
    std::string name;
    // Grows past 1: the whole part counts the loops a looping state has played.
    float normalizedTime = 0.0f;
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

// Code that runs on an animator's state changes, attached to a state by name.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
};

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct IKGoalRecord {
    Vector3 position;
    Quaternion rotation;
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
};
struct LookAtRecord {
    Vector3 position;
    float weight = 0.0f;
    float bodyWeight = 0.0f;
    float headWeight = 1.0f;
    float eyesWeight = 0.0f;
    float clampWeight = 0.5f;
};

// One entry of the parameter log tests read.
struct AnimatorLogEntry {
    enum class Kind { SetFloat, SetInteger, SetBool, SetTrigger, ResetTrigger, Play, EnterState };
    Kind kind;
    std::string name;
    float value = 0.0f;
    std::int64_t frame = 0;
};

// Plays a controller's state machine: parameters, instant transitions, state time, state
// behaviours and the float curves of the states' clips, advanced once a frame after the
// LateUpdates. A curve whose path names no object below the animator's is skipped, logged once. Without a controller it
// only keeps parameters (any name, typed by the first write) and a log, so that code that
// drives designer animations can be tested without them.
//
// Parameters and the current state survive the animator being disabled; a disabled
// animator does not advance.
class Animator : public Behaviour {
public:
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
    void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    // Stays set until a transition consumes it or ResetTrigger clears it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool GetTrigger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Jumps to a state at the next animator update; an unknown state is logged once and ignored.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    bool HasState(std::string_view stateName) const;
    // The current state; before the first update, the default state at time 0.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int /*layer*/) const { return false; }
    // Back to the default state and parameter values, at the next update.
    void Rebind();

    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

    template <class T, class... Args>
    T* AddStateBehaviour(std::string stateName, Args&&... args) {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = b.get();
        behaviours_.push_back({std::move(stateName), std::move(b)});
        return raw;
    }
    template <class T>
    T* GetBehaviour() const {
        for (const auto& sb : behaviours_)
            if (auto* t = dynamic_cast<T*>(sb.behaviour.get())) return t;
        return nullptr;
    }

    // Animation events of the clips call these by name; an unhandled name is logged once.
    void SetEventHandler(std::string functionName, std::function<void()> handler);
    void FireEvent(std::string_view functionName);

    // IK: the values the IK pass sets, kept for the pose (and tests) to read.
    void SetIKPosition(AvatarIKGoal goal, Vector3 position) { Goal(goal).position = position; }
    void SetIKRotation(AvatarIKGoal goal, Quaternion rotation) { Goal(goal).rotation = rotation; }
    void SetIKPositionWeight(AvatarIKGoal goal, float w) { Goal(goal).positionWeight = w; }
    void SetIKRotationWeight(AvatarIKGoal goal, float w) { Goal(goal).rotationWeight = w; }
    Vector3 GetIKPosition(AvatarIKGoal goal) const { return goals_[Index(goal)].position; }
    Quaternion GetIKRotation(AvatarIKGoal goal) const { return goals_[Index(goal)].rotation; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return goals_[Index(goal)].positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return goals_[Index(goal)].rotationWeight; }
    void SetLookAtPosition(Vector3 position) { lookAt_.position = position; }
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f, float eyesWeight = 0.0f,
                         float clampWeight = 0.5f);
    const LookAtRecord& lookAt() const { return lookAt_; }
    // When on (the default), OnAnimatorIK(0) reaches the object's behaviours after each update.
    bool ikPass() const { return ikPass_; }
    void SetIKPass(bool on) { ikPass_ = on; }

    const std::vector<AnimatorLogEntry>& log() const { return log_; }
    void ClearLog() { log_.clear(); }

    // Engine use (and tests that step an animator by hand): one update of `dt` seconds, after
    // which the current state's clip curves are set on the object at the state's time.
    void StepAnimator(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Value {
        AnimatorParameterType type;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct AttachedBehaviour {
        std::string state;
        std::unique_ptr<StateMachineBehaviour> behaviour;
    };
    Value* Param(std::string_view name, AnimatorParameterType wanted, bool forWrite);
    const Value* Param(std::string_view name) const;
    void Log(AnimatorLogEntry::Kind kind, std::string_view name, float value);
    void ResetParameters();
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool TryTransition(const std::vector<AnimatorTransition>& list, float previousNormalized);
    void Enter(const AnimatorStateDefinition& state, float normalizedTime);
    void Exit();
    AnimatorStateInfo Info() const;
    float StateLength(const AnimatorStateDefinition& s) const;
    void FireClipEvents(float fromTime, float toTime);
    void AdvanceStates(float dt);
    // The current state's clip at its time: held at the end of a clip that does not loop.
    void SampleCurves();
    static std::size_t Index(AvatarIKGoal g) { return static_cast<std::size_t>(g); }
    IKGoalRecord& Goal(AvatarIKGoal g) { return goals_[Index(g)]; }

    std::shared_ptr<const AnimatorController> controller_;
    std::map<std::string, Value, std::less<>> params_;
    const AnimatorStateDefinition* state_ = nullptr;
    float stateTime_ = 0.0f;  // seconds into the current state
    bool justEntered_ = false;
    std::string pendingPlay_;
    float pendingPlayTime_ = 0.0f;
    bool pendingRebind_ = false;
    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    std::vector<AttachedBehaviour> behaviours_;
    std::map<std::string, std::function<void()>, std::less<>> eventHandlers_;
    IKGoalRecord goals_[4];
    LookAtRecord lookAt_;
    bool ikPass_ = true;
    std::vector<AnimatorLogEntry> log_;
};

// Particles are not simulated; a system is a play state with a duration.
class ParticleSystem : public Behaviour {
public:
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Adds particles that live for `startLifetime`.
    void Emit(int count);
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    bool IsAlive() const { return isPlaying() || particleCount() > 0; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }

    float duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds > 0.0f ? seconds : 0.0f; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool v) { playOnAwake_ = v; }
    float startLifetime() const { return startLifetime_; }
    void SetStartLifetime(float s) { startLifetime_ = s; }
    Color startColor() const { return startColor_; }
    void SetStartColor(Color c) { startColor_ = c; }

    void OnEnable() override;
    void OnDisable() override;
    void StepParticles(float dt);

private:
    template <class F>
    void ForEach(bool withChildren, F f);
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    float duration_ = 5.0f;
    bool loop_ = true;
    bool playOnAwake_ = true;
    float startLifetime_ = 5.0f;
    Color startColor_ = Color::white();
    std::vector<float> particles_;  // remaining life of each emitted particle
};

class AnimationSystem final : public EngineSystem {
public:
    explicit AnimationSystem(Engine& engine) : EngineSystem(engine) {}
    int order() const override { return 100; }
    void OnAfterLateUpdate() override;

    void Add(Animator& a) { Add(animators_, a); }
    void Remove(Animator& a) { Remove(animators_, a); }
    void Add(ParticleSystem& p) { Add(particles_, p); }
    void Remove(ParticleSystem& p) { Remove(particles_, p); }

private:
    template <class T>
    static void Add(std::vector<Handle<T>>& v, T& item);
    template <class T>
    static void Remove(std::vector<Handle<T>>& v, T& item);
    std::vector<Handle<Animator>> animators_;
    std::vector<Handle<ParticleSystem>> particles_;
};

}  // namespace engine
