/*
 * Checks how Java classes are found by name, built and called through the interop, and that a
 * wrong name, argument, method or result type ends in an AndroidJavaException. Objects are made
 * from a registered class name plus arguments, then called with the result type the caller
 * expects. The table of registered classes is shared state that lasts as long as the engine, so a
 * test may replace or remove entries and a restart brings the defaults back.
 */
#include <gtest/gtest.h>

#include "sdk/android/AndroidInterop.h"
#include "sdk/android/ConnectivityPlugin.h"
#include "sdk/android/VersionCodePlugin.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace sdk::android;

class AndroidInteropTest : public testing_support::EngineTest {};

// A do-nothing listener whose interface name is chosen by the test, so the same type serves as
// both the accepted and the rejected argument.
struct Listener : AndroidJavaProxy {
    explicit Listener(std::string name) : AndroidJavaProxy(std::move(name)) {}
    JavaValue Invoke(const std::string&, const JavaArgs&) override { return {}; }
};

TEST_F(AndroidInteropTest, TheMakersPluginsAreRegisteredByTheirExactNames) {
    EXPECT_TRUE(AndroidInterop::HasClass("com.qel.connectivity.ConnectivityVelmoBridge"));
    EXPECT_TRUE(AndroidInterop::HasClass("com.qelworks.versioncodechecker.VelmoPlugin"));
    // A near miss of the first name: the lookup has to match the whole string.
    EXPECT_FALSE(AndroidInterop::HasClass("com.qel.connectivity.ConnectivityBridge"));
}

TEST_F(AndroidInteropTest, WrongNamesAndArgumentsThrowLikeJava) {
    EXPECT_THROW(AndroidJavaObject("com.example.Missing"), AndroidJavaException);
    EXPECT_THROW(AndroidJavaClass("com.example.Missing"), AndroidJavaException);
    // The bridge wants exactly one listener of its interface.
    EXPECT_THROW(AndroidJavaObject(ConnectivityPlugin::kBridgeClass), AndroidJavaException);
    EXPECT_THROW(AndroidJavaObject(ConnectivityPlugin::kBridgeClass,
                                   {std::make_shared<Listener>("com.example.OtherListener")}),
                 AndroidJavaException);

    AndroidJavaObject bridge(ConnectivityPlugin::kBridgeClass,
                             {std::make_shared<Listener>(ConnectivityPlugin::kListenerInterface)});
    EXPECT_TRUE(bridge.Call<bool>("isConnected"));
    EXPECT_THROW(bridge.Call("noSuchMethod"), AndroidJavaException);
    EXPECT_THROW(bridge.Call("setDebugMode", {1}), AndroidJavaException);
    EXPECT_THROW(bridge.Call<int>("isConnected"), AndroidJavaException) << "the result is a boolean";
}

TEST_F(AndroidInteropTest, ClassesCanBeReplacedAndTheDefaultsComeBackWithTheNextEngine) {
    // The new entry takes the place of the one already registered under this name. It has no
    // constructor function, which is enough here because the test makes only static calls.
    AndroidInterop::RegisterClass(
        VersionCodePlugin::kPluginClass,
        {nullptr, [](const std::string&, const JavaArgs&) -> JavaValue { return 77; }});
    EXPECT_EQ(AndroidJavaClass(VersionCodePlugin::kPluginClass).CallStatic<int>("getVersionCode"), 77);
    AndroidInterop::UnregisterClass(ConnectivityPlugin::kBridgeClass);
    EXPECT_FALSE(AndroidInterop::HasClass(ConnectivityPlugin::kBridgeClass));

    Restart();
    EXPECT_TRUE(AndroidInterop::HasClass(ConnectivityPlugin::kBridgeClass));
    // The 77 from the replacement is gone and the version code comes from the new engine's config
    // again.
    EXPECT_EQ(AndroidJavaClass(VersionCodePlugin::kPluginClass).CallStatic<int>("getVersionCode"),
              engine().config().versionCode);
}

}  // namespace
