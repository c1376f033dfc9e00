/*
 * Draws the mock ad on each GUI pass until a press picks the result; Close then reports it to the
 * setter, if that still lives, and destroys the object.
 */
#include "game/ads/mediation/MockAd.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Gui.h"
#include "game/ads/mediation/MockAdSetter.h"

namespace QEL::Ads {

void MockAd::OnGUI() {
    if (closed_) return;
    using engine::GUI;
    const int fontSize = GUI::fontSize();
    const bool bold = GUI::bold();
    GUI::SetFontSize(kFontSize);
    GUI::SetBold(true);
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    if (isRewarded) {
        GUI::Box(engine::Rect(0.0f, 0.0f, w, h), RewardedText(adId));
        // On a 1000 by 500 screen "Success" spans x 0 to 500 and "Failure" 500 to 1000, both 100
        // high.
        if (GUI::Button(engine::Rect(0.0f, 0.0f, w / 2.0f, h / 5.0f), kSuccess))
            Close(true);
        else if (GUI::Button(engine::Rect(w / 2.0f, 0.0f, w / 2.0f, h / 5.0f), kFailure))
            Close(false);
    } else if (GUI::Button(engine::Rect(0.0f, 0.0f, w, h), InterstitialText(adId))) {
        Close(true);
    }
    // The style is shared by every panel: the next one finds it as it was.
    GUI::SetFontSize(fontSize);
    GUI::SetBold(bold);
}

void MockAd::Close(bool result) {
    // Set first, so that a further OnGUI before the object is gone draws nothing and cannot report
    // a second result.
    closed_ = true;
    if (auto owner = setter.lock()) owner->AdClosed(adId, result);
    engine::Destroy(&gameObject());
}

}  // namespace QEL::Ads
