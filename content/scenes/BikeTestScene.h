#pragma once

namespace content {

// The generated bike test course "BikeTest" (its pads in BikeTestCourse.h).
void RegisterBikeTestScene();

}  // namespace content
