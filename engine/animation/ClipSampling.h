#pragma once

#include <functional>
#include <string_view>

namespace engine {

class AnimationClip;
class GameObject;

// Sets what the clip's curves give at `time` (seconds into the clip) on `root` and on the
// objects at the curves' paths below it. A value already in place is not written again, so a
// pose held still costs no change. A path that names no object, and an alpha curve on an
// object without that component, are skipped and told to `missing` (the path and what is
// missing).
void SampleClipCurves(const AnimationClip& clip, float time, GameObject& root,
                      const std::function<void(std::string_view path, std::string_view what)>& missing);

}  // namespace engine
