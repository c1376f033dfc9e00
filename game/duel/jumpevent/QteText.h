#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/core/config/JumpAssets.h"
#include "game/services/localization/LocalizedLabels.h"

// One rating text of the jump event's quick-time bars: a localized label in the rating's
// colour.
class QteText : public engine::Behaviour {
public:
    engine::Handle<QEL::Localization::LocalizedLabel> label;

    // Shows the rating's text in its colour and activates the text.
    void Initialize(const QteTextData& data);
};
