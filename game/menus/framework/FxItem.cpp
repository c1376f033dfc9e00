/*
 * Flies one item through a decaying burst and a homing phase that overlap in Update. Arrival
 * clears isActive, which stops Update's work, and starts two coroutines: Pop grows the item,
 * PopLimit cuts the growth off in real time, and either one deactivates the object. Spawn sets
 * every value a flight uses except startScale, which Awake takes once, so a reused item carries
 * nothing over from its last flight.
 */
#include "game/menus/framework/FxItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace {

float Draw(engine::Vector2 range) { return engine::Random::Range(range.x, range.y); }

// What is left of a speed after a frame's decay at `rate` per second.
float Decayed(float speed, float rate, float dt) {
    // The clamp lets a long frame stop the speed but never reverse it: a rate of 2 keeps 80
    // percent over 0.1 s and nothing over 0.6 s.
    return speed * (1.0f - engine::Mathf::Clamp(rate * dt, 0.0f, 1.0f));
}

}  // namespace

void FxItem::Awake() { startScale = transform().localScale(); }

void FxItem::Spawn(engine::Vector3 position, engine::Vector3 target, float burstXDecreaseRate,
                   float burstYDecreaseRate, float rotDecreaseRate, engine::Vector2 speedRand,
                   engine::Vector2 burstXrand, engine::Vector2 burstYrand, engine::Vector2 velocityRand,
                   float randomMaxScale, float popScaleSpeed, engine::Vector2 rotSpeedRand) {
    // An item taken from the pool while its pop still runs would otherwise vanish mid-flight.
    pop_.Stop();
    // Left running, the last pop's time limit would switch off the new flight.
    limit_.Stop();
    scaleSpeed = popScaleSpeed;
    scaleMultiplier = engine::Random::Range(1.0f, randomMaxScale);
    transform().SetPosition(position);
    // Every flight starts upright; the spin turns it from there.
    transform().SetRotation(engine::Quaternion::identity());
    targetPos = target;
    actualSpeed = Draw(speedRand);
    velocity = Draw(velocityRand);
    rotSpeed = Draw(rotSpeedRand);
    burstSpeed = engine::Vector3(Draw(burstXrand), Draw(burstYrand), 0.0f);
    burstXDecrease = burstXDecreaseRate;
    burstYDecrease = burstYDecreaseRate;
    rotDecrease = rotDecreaseRate;
    SetActive(true);
    transform().SetLocalScale(startScale * scaleMultiplier);
}

void FxItem::SetActive(bool value) {
    isActive = value;
    gameObject().SetActive(value);
}

void FxItem::Update() {
    if (!isActive) return;
    const float dt = engine::Time::deltaTime();
    engine::Transform& t = transform();
    if (rotSpeed > 0.0f) {
        t.Rotate(0.0f, 0.0f, rotSpeed);
        rotSpeed = Decayed(rotSpeed, rotDecrease, dt);
    }
    burstSpeed.x = Decayed(burstSpeed.x, burstXDecrease, dt);
    burstSpeed.y = Decayed(burstSpeed.y, burstYDecrease, dt);
    t.SetPosition(t.position() + burstSpeed * dt);
    // One axis below 1 is enough, so a burst with a negative x starts homing in its first frame
    // while the burst is still decaying.
    if (burstSpeed.x < 1.0f || burstSpeed.y < 1.0f) {
        actualSpeed += velocity;
        t.SetPosition(engine::Vector3::MoveTowards(t.position(), targetPos, dt * actualSpeed));
    }
    // Arrival means being closer than one frame of homing: at a speed of 600 and a frame of 0.02
    // s, under 12 units. With a delta of 0 the strict comparison fails, so a paused item does not
    // arrive.
    if (engine::Vector3::Distance(t.position(), targetPos) < dt * actualSpeed) {
        // From here the pool may hand the item out again although it is still popping; Spawn
        // therefore stops both coroutines first.
        isActive = false;
        pop_ = StartCoroutine(Pop());
        limit_ = StartCoroutine(PopLimit());
    }
}

engine::Routine FxItem::Pop() {
    transform().SetRotation(engine::Quaternion::identity());
    transform().SetPosition(targetPos);
    float factor = 1.0f;
    // The pop starts from the plain startScale, without the flight's scaleMultiplier. At a
    // scaleSpeed of 2 the growth from 1 to 1.5 takes about 0.25 s of game time.
    while (factor < 1.5f) {
        transform().SetLocalScale(startScale * factor);
        co_await engine::NextFrame{};
        factor += engine::Time::deltaTime() * scaleSpeed;
    }
    SetActive(false);
}

engine::Routine FxItem::PopLimit() {
    co_await engine::WaitForSecondsRealtime{scaleSpeed * 0.5f};
    SetActive(false);
}
