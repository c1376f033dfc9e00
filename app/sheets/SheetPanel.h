#pragma once

#include <string>

namespace sheets_tool {

// The panel's scene, "SheetTool": the sign-in block, the list of tabs with a refresh button
// on each line, the cache button and the test-load field, laid out on one canvas.
inline constexpr const char* kPanelScene = "SheetTool";
inline constexpr const char* kAuthButton = "SheetPanel/AuthBlock/AuthButton";
inline constexpr const char* kAuthStatus = "SheetPanel/AuthBlock/Status";
inline constexpr const char* kList = "SheetPanel/List";
inline constexpr const char* kClearCacheButton = "SheetPanel/ClearCacheButton";
inline constexpr const char* kTestLoadInput = "SheetPanel/TestLoad/Input";
inline constexpr const char* kTestLoadButton = "SheetPanel/TestLoad/TestLoadButton";

// A line's refresh button: "SheetPanel/List/<internalName>/RefreshButton".
std::string RefreshButtonOf(const std::string& internalName);

// Registers the scene (once per process).
void RegisterPanelScene();

}  // namespace sheets_tool
