// The downloaded content document ("OnDownloadContentV5"): parsed by the content cache's
// reader, then read the ways the game reads its tables.
#include <array>
#include <climits>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/JsonChecks.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/tables/TableEnums.h"

namespace {

// Each table may be missing from an accepted document, so each is tested before use. Most results
// are dropped, as the point is that the lookups return for any values the document holds.
void Use(const ContentData& content) {
    if (content.rarity) {
        for (const PartRarity& r : content.rarity->partsRarity) (void)PartTypeName(r.partTypeEnum());
    }
    if (content.cards) {
        for (const CardUpgrade& c : content.cards->cardsNeeded) (void)RarityName(c.rarity());
        // Asked for each of these rarities whether or not the document has cards of it; zero
        // levels is a fair answer.
        for (Rarity r : {Rarity::stock, Rarity::common, Rarity::rare, Rarity::epic})
            FUZZ_CHECK(content.cards->GetMaxLevel(r) >= 0, "a negative level count");
    }
    if (content.partsBonuses) {
        for (const PartBonus& b : content.partsBonuses->partsBonuses) (void)PartTypeName(b.partTypeEnum());
    }
    if (content.divisionsData) {
        const DivisionsData& d = *content.divisionsData;
        const int count = static_cast<int>(d.divisions.size());
        // Both sides of each bound are tried: with 3 divisions, 2 is the last index and 3 the
        // first beyond it. With none, every value here is out of range.
        for (int division : std::array{INT_MIN, -1, 0, 1, count - 1, count, INT_MAX}) {
            (void)d.GetDivisionBonus(division);
            // The extreme ranks would bring out an overflow in arithmetic on the rank, such as
            // adding one to INT_MAX.
            for (int rank : std::array{INT_MIN, -2, -1, 0, 1, 19, INT_MAX - 1, INT_MAX}) {
                // Null is an allowed answer. Reading the size goes through the pointer, so a bad
                // one has a chance to show.
                if (const auto* rewards = d.GetRewards(division, rank)) (void)rewards->size();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::BeginInput();
    const std::string_view text = fuzz_support::Text(data, size);
    std::string error;
    auto content = Content::Parse(text, &error);
    if (!content) {
        // Parse must explain each refusal through the error text.
        FUZZ_CHECK(!error.empty(), "a refused document carries no reason");
        return 0;
    }
    // The cache writes the document pretty and must read it back.
    fuzz_support::CheckWrittenReadsBack(*content, true);
    Use(*content);
    // LocalVersion takes no document and answers from the shared Content::data, so the parsed one
    // is put there first.
    Content::data = content;
    FUZZ_CHECK(Content::LocalVersion() == content->version, "the held content has another version");
    (void)Content::IsContentValid();
    // Content::data is static and would otherwise carry this document over to the next input.
    Content::data.reset();
    return 0;
}
