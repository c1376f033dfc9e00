// Physics step cost: our bike rig (a rigid body on two of our wheel colliders, on a
// generated slope) against the same rig built on Bullet's own raycast vehicle, stepped in
// the same program. Prints both, their ratio, and the two-bike step time.
//
// For a count of instructions per step that does not depend on the machine's load:
//   valgrind --tool=callgrind --toggle-collect='*StepLoop*'
//       build/release/bench/engine_physics_bench --steps=2000 --rig=ours --bikes=2
// (one command line)
// then divide the "Collected" Ir by the step count.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/BareBikeRig.h"

using namespace engine;

namespace {

using namespace bench_rig;

// ---- the same rig on Bullet's raycast vehicle ---------------------------------------------

struct BulletRig {
    // Members are destroyed in reverse order. Bullet keeps plain pointers to what it is given, so
    // everything the world uses stands above it and outlives it, while the ground and vehicles
    // stand below and go first.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // The triangle array reads these two buffers in place, so they must not be resized or freed
    // once it is built.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> groundShape;
    std::unique_ptr<btRigidBody> groundObject;
    btDefaultVehicleRaycaster raycaster{&world};
    // Declared from the inside out: the vehicle goes before its body, and the body before the
    // shapes it points at.
    struct Vehicle {
        std::unique_ptr<btBoxShape> box;
        std::unique_ptr<btCompoundShape> shape;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btRaycastVehicle> vehicle;
    };
    std::vector<Vehicle> vehicles;
    int steps = 0;

    // Bullet places a body by its centre of mass, so the pivot's start pose moves 0.1 along the
    // bike's own down axis. The offset is rotated first because the bike is tilted to the slope.
    static btTransform StartTransform(int i) {
        Vector3 p = StartPosition(i);
        Quaternion q = Quaternion::Euler(kSlopeDeg, 180, 0);
        return btTransform(
            btQuaternion(q.x, q.y, q.z, q.w),
            btVector3(p.x, p.y, p.z) + quatRotate(btQuaternion(q.x, q.y, q.z, q.w), btVector3(0, -0.1f, 0)));
    }

    explicit BulletRig(int bikes) {
        world.setGravity(btVector3(0, -9.81f, 0));
        static const Ground ground;
        // Flattened to x, y, z runs, which is why the vertex stride below is three scalars; three
        // indices make one triangle.
        for (Vector3 v : ground.vertices) vertices.insert(vertices.end(), {v.x, v.y, v.z});
        indices = ground.triangles;
        array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
            static_cast<int>(ground.vertices.size()), vertices.data(), 3 * sizeof(btScalar));
        groundShape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true, true);
        // The vehicle's rays only see rigid bodies: the ground is a static one.
        groundObject = std::make_unique<btRigidBody>(0.0f, nullptr, groundShape.get());
        world.addRigidBody(groundObject.get());
        vehicles.resize(static_cast<std::size_t>(bikes));
        for (int i = 0; i < bikes; ++i) {
            Vehicle& v = vehicles[static_cast<std::size_t>(i)];
            v.box = std::make_unique<btBoxShape>(btVector3(0.1f, 0.15f, 0.5f));
            v.shape = std::make_unique<btCompoundShape>(false);
            // The body's origin is its centre of mass, 0.1 below the pivot; the frame sits above.
            v.shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.55f, 0)),
                                   v.box.get());
            btVector3 inertia;
            v.shape->calculateLocalInertia(kMass, inertia);
            v.body = std::make_unique<btRigidBody>(kMass, nullptr, v.shape.get(), inertia);
            v.body->setWorldTransform(StartTransform(i));
            // Bullet puts slow bodies to sleep, and a sleeping bike would make the step look
            // cheaper than it is.
            v.body->setActivationState(DISABLE_DEACTIVATION);
            v.body->setDamping(0, 0.13f);  // about angular drag 7 over a 0.02 s step
            // Rotation about the world's z axis is locked: the bike can pitch and turn but not
            // fall over sideways.
            v.body->setAngularFactor(btVector3(1, 1, 0));
            world.addRigidBody(v.body.get());
            btRaycastVehicle::btVehicleTuning tuning;
            // Bullet multiplies suspension forces by the chassis mass, so the spring and damper
            // rates are divided by a mass here: half the bike's, one share for each wheel.
            tuning.m_suspensionStiffness = 1850.0f / (kMass / 2);
            tuning.m_suspensionDamping = 300.0f / (kMass / 2);
            tuning.m_suspensionCompression = 300.0f / (kMass / 2);
            // This one tuning value is in centimetres, hence the factor of 100.
            tuning.m_maxSuspensionTravelCm = kSuspension * 100;
            tuning.m_frictionSlip = 1.0f;
            v.vehicle = std::make_unique<btRaycastVehicle>(tuning, v.body.get(), &raycaster);
            // Axis indices for right, up and forward: x, y, z. The wheels' down direction and axle
            // below follow the same axes.
            v.vehicle->setCoordinateSystem(0, 1, 2);
            // The wheel at +z is added first, so wheel 0 is the front one and wheel 1 the rear.
            // Their mounts are 0.1 above the centre of mass, which is the pivot's height again.
            for (float z : {kHalfBase, -kHalfBase})
                v.vehicle->addWheel(btVector3(0, 0.1f, z), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                    kSuspension, kRadius, tuning, z > 0);
            // As an action, the vehicle is updated inside the world's step; without this no wheel
            // would cast its ray or push on the body.
            world.addAction(v.vehicle.get());
        }
    }
    // The world is still alive when the vehicles and the ground are freed, so it has to let go of
    // them here first.
    ~BulletRig() {
        for (Vehicle& v : vehicles) {
            world.removeAction(v.vehicle.get());
            world.removeRigidBody(v.body.get());
        }
        world.removeRigidBody(groundObject.get());
    }
    void Step() {
        // Counts the settling steps too. Both velocities are cleared with the pose, or a bike
        // would start again at the speed it had gained.
        if (++steps % kResetEvery == 0) {
            for (std::size_t i = 0; i < vehicles.size(); ++i) {
                vehicles[i].body->setCenterOfMassTransform(StartTransform(static_cast<int>(i)));
                vehicles[i].body->setLinearVelocity(btVector3(0, 0, 0));
                vehicles[i].body->setAngularVelocity(btVector3(0, 0, 0));
            }
        }
        // Zero substeps makes Bullet advance exactly one step of kDt. With a positive limit it
        // would save up time against its own fixed step, and a call could run no step or several.
        world.stepSimulation(kDt, 0);
    }
    // The first bike stands for all of them, so the rig needs at least one.
    float Speed() const { return vehicles[0].body->getLinearVelocity().length(); }
    void Describe() const {
        const btTransform& t = vehicles[0].body->getWorldTransform();
        btScalar y, p, r;
        t.getBasis().getEulerYPR(y, p, r);
        std::printf("bullet: pos %.2f %.2f %.2f ypr %.1f %.1f %.1f contacts %d wheels %d %d\n",
                    t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z(), y * 57.3, p * 57.3, r * 57.3,
                    const_cast<btCollisionDispatcher&>(dispatcher).getNumManifolds(),
                    vehicles[0].vehicle->getWheelInfo(0).m_raycastInfo.m_isInContact,
                    vehicles[0].vehicle->getWheelInfo(1).m_raycastInfo.m_isInContact);
    }
};

// A rig needs a constructor taking the number of bikes, Step and Speed. Building it and letting it
// settle stay outside the timed loop.
template <class Rig>
void BM_Step(benchmark::State& state) {
    Rig rig(static_cast<int>(state.range(0)));
    for (int i = 0; i < 50; ++i) rig.Step();  // settle
    for (auto _ : state) rig.Step();
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["speed"] = rig.Speed();
}

// The argument is the number of bikes and becomes part of the name, as in "OurBikeStep/2"; main
// looks the results up by these names.
BENCHMARK_TEMPLATE(BM_Step, OurRig)->Name("OurBikeStep")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Step, BulletRig)
    ->Name("BulletRaycastVehicleStep")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond);

// The settling steps call Step directly and only the counted ones go through StepLoop, the
// function the callgrind filter matches, so set-up stays out of the count.
template <class Rig>
int RunFixed(int bikes, int steps) {
    Rig rig(bikes);
    for (int i = 0; i < 50; ++i) rig.Step();
    StepLoop(rig, steps);
    std::printf("%d steps of %d bike(s) done, speed %.3f m/s\n", steps, bikes, rig.Speed());
    rig.Describe();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Fixed-count mode for callgrind.
    int steps = 0, bikes = 1;
    std::string rig = "ours";
    // The program name and every flag not matched below, kept for the benchmark library.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--steps=", 8) == 0) {
            // Text that is not a number reads as 0, which leaves the normal benchmark run in
            // place.
            steps = std::atoi(argv[i] + 8);
        } else if (std::strncmp(argv[i], "--bikes=", 8) == 0) {
            bikes = std::atoi(argv[i] + 8);
        } else if (std::strncmp(argv[i], "--rig=", 6) == 0) {
            rig = argv[i] + 6;
        } else {
            rest.push_back(argv[i]);
        }
    }
    // Any rig name other than "bullet" runs ours.
    if (steps > 0)
        return rig == "bullet" ? RunFixed<BulletRig>(bikes, steps) : RunFixed<OurRig>(bikes, steps);

    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    // A benchmark that did not run, for example one left out by a filter, reads as 0.
    auto get = [&](const char* name) {
        auto it = collector.microseconds.find(name);
        return it == collector.microseconds.end() ? 0.0 : it->second;
    };
    double ours1 = get("OurBikeStep/1"), ours2 = get("OurBikeStep/2");
    double bullet1 = get("BulletRaycastVehicleStep/1"), bullet2 = get("BulletRaycastVehicleStep/2");
    // The summary needs both one-bike times: 6 us against 4 us gives a ratio of 1.50, just within
    // the goal. If only the two-bike runs were filtered out, their line still prints, with zeros.
    if (ours1 > 0 && bullet1 > 0) {
        std::printf("\none bike:  ours %.2f us, raycast vehicle %.2f us, ratio %.2f (goal <= 1.5)\n", ours1,
                    bullet1, ours1 / bullet1);
        std::printf(
            "two bikes: ours %.2f us, raycast vehicle %.2f us, ratio %.2f; two-bike step goal < 20 us\n",
            ours2, bullet2, bullet2 > 0 ? ours2 / bullet2 : 0.0);
    }
    benchmark::Shutdown();
    return 0;
}
