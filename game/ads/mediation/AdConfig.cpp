/*
 * Converts the ad configuration document between JSON text and its struct form, and evaluates the
 * comparisons that the document spells as operator text.
 */
#include "game/ads/mediation/AdConfig.h"

#include "engine/json/Json.h"

namespace QEL::Ads::Internal {

std::string SubConfigCondition::ToString() const { return counterName + condition + std::to_string(value); }

std::optional<AdConfig> AdConfig::FromJson(std::string_view text, std::string* error) {
    // Checked before parsing, so an oversized text never reaches the mapper; one of exactly 262144
    // bytes still passes.
    if (text.size() > kMaxDocumentBytes) {
        if (error) *error = "longer than " + std::to_string(kMaxDocumentBytes) + " bytes";
        return std::nullopt;
    }
    auto parsed = engine::JsonMapper::Deserialize<AdConfig>(text);
    if (!parsed) {
        if (error) *error = parsed.error();
        return std::nullopt;
    }
    return parsed.take();
}

std::string AdConfig::ToJson(bool pretty) const { return engine::JsonUtility::ToJson(*this, pretty); }

// Operand order matters: ">=" with 4 and 5 is false, with 5 and 4 true.
bool CompareCounter(std::string_view op, int left, int right) {
    if (op == ">") return left > right;
    if (op == ">=") return left >= right;
    if (op == "<=") return left <= right;
    if (op == "==") return left == right;
    if (op == "!=") return left != right;
    if (op == "<") return left < right;
    return false;
}

}  // namespace QEL::Ads::Internal
