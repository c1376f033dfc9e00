#pragma once

#include <algorithm>

#include "engine/core/Component.h"

// The loading canvas's progress bar: its fill amount shows how far a scene load has come.
class LoaderProgressImage : public engine::Component {
public:
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float value) { fillAmount_ = std::clamp(value, 0.0f, 1.0f); }

private:
    float fillAmount_ = 0.0f;
};
