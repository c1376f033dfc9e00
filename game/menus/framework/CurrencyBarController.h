#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

struct BikePartsSoft;
struct Currency;
struct OpenLootboxReturnData;
struct PrefsData;

// The soft and hard balances of a full-screen header, written as whole numbers. It follows
// every backend result that changes them (a whole profile, a balance reply, an upgrade's
// price, both crate openings), so no header shows coins already spent; the backend's mirror
// has already updated the profile when it hears them. Without a profile the texts stay.
class CurrencyBarController : public engine::Behaviour {
public:
    // ---- set in the scene recipe
    engine::Handle<engine::Text> textSoft;
    engine::Handle<engine::Text> textHard;

    void Awake() override;

protected:
    void Show(float soft, float hard);
    void ShowSoft(float soft);
    // From the profile in memory, when a profile has been installed.
    void ShowFromProfile();

    // Dropped with the bar, so that no event reaches a bar gone with its scene.
    engine::SubscriptionBag subscriptions;

private:
    void OnDownloadUserData(const std::shared_ptr<PrefsData>& data);
    void OnUpdateCurrencySuccess(const Currency& currency);
    void OnUpgradeBikePartSuccess(const BikePartsSoft& reply);
    void OnOpenLootbox(const OpenLootboxReturnData& reply);
};
