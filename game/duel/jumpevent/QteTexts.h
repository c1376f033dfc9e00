#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/core/config/JumpAssets.h"

// Where the quick-time bars' rating texts appear.
class QteTexts : public engine::Behaviour {
public:
    // The first rating whose inclusive range holds `value`, or none (also for a value that
    // is not a number).
    static const QteTextData* Find(float value, const std::vector<QteTextData>& texts);

    // Spawns the object template `textTemplate` under this object showing the rating of
    // `value`, for `lifetime` seconds. A value outside every range shows nothing; a template
    // that does not exist logs an error and shows nothing.
    void ShowText(float value, const std::vector<QteTextData>& texts, const std::string& textTemplate,
                  float lifetime);
};
