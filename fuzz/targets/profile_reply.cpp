// The sign-in replies ("OnPlayerLoginV3", "OnSecureAccount"): the whole profile, read by
// the backend client's shared-record reader, then the profile's own derived reads.
#include <array>
#include <memory>

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/JsonChecks.h"
#include "game/backend/Replies.h"
#include "game/core/data/PrefsData.h"

namespace Replies = QEL::Firebase::Core::Replies;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::BeginInput();
    const std::string text(fuzz_support::Text(data, size));
    auto reply = Replies::MappedShared<PrefsData>(text);
    auto strict = fuzz_support::ReadBothWays<PrefsData>(text);
    // Checked before either result is dereferenced: the JSON comparison below needs a value in
    // both readers' results.
    FUZZ_CHECK(reply.value.has_value() == strict.ok(), "the reply reader and the mapper disagree");
    if (!reply.value) {
        FUZZ_CHECK(!reply.error.empty(), "a refused reply carries no reason");
        return 0;
    }
    // The optional can hold a null pointer, so having a value does not yet prove there is a
    // profile; the pointer gets its own check before use.
    const std::shared_ptr<PrefsData>& profile = *reply.value;
    FUZZ_CHECK(profile != nullptr, "an accepted reply carries no profile");
    FUZZ_CHECK(engine::JsonUtility::ToJson(*profile) == engine::JsonUtility::ToJson(*strict),
               "the reply reader read another profile than the mapper");

    (void)profile->GetSoftString();
    (void)profile->GetHardString();
    (void)profile->IsInDivision();
    (void)profile->IsDivisionRewardReady();
    (void)profile->IsDivisionFinished();
    // Taken by non-const reference, since the equip write below changes the profile's own parts.
    for (BikeParts& parts : profile->bikeParts) {
        // Small presets from -1 to 4 are tried along with the profile's own, which comes from the
        // input and can be any int.
        for (int preset : std::array{-1, 0, 1, 3, 4, profile->currentPartsPreset})
            (void)parts.CurrentEquipped(preset);
        (void)parts.CurrentEquipped();
        // The write is tried even when the input's preset is out of range. Only a preset from 0 to
        // kPresetCount - 1 has to read back as 1; with -1 the first operand already satisfies the
        // check.
        parts.SetCurrentEquipped(profile->currentPartsPreset, 1);
        FUZZ_CHECK(profile->currentPartsPreset < 0 ||
                       profile->currentPartsPreset >= BikeParts::kPresetCount ||
                       parts.CurrentEquipped(profile->currentPartsPreset) == 1,
                   "an equip write to the current preset did not read back");
    }
    return 0;
}
