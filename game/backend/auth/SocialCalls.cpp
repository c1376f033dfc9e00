// The tutorial, preset and social calls of the backend client.
#include <charconv>
#include <cstdint>
#include <string>

#include "engine/json/Json.h"
#include "game/backend/FbFunctions.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Records.h"
#include "game/duel/match/NetworkClient.h"

namespace QEL::Firebase::Core {

namespace {
std::string Decimal(int value) {
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A decimal integer with an optional sign and white space around it, within 32 bits.
bool ParseInteger(std::string_view text, int& out) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

void SendTutorialStep(int currentStep, int sendsLeft) {
    if (sendsLeft <= 0) return;
    CallSteps<std::string> steps;
    steps.function = "OnSetTutorialStep";
    steps.payload = Decimal(currentStep);
    steps.parse = [](const std::string& text) { return ParsedReply<std::string>::Ok(text); };
    // Whatever the outcome, the same step is sent again until it went out three times.
    steps.onSuccess = [currentStep, sendsLeft](const std::string&) {
        SendTutorialStep(currentStep, sendsLeft - 1);
    };
    steps.onFail = [currentStep, sendsLeft](const std::string&) {
        SendTutorialStep(currentStep, sendsLeft - 1);
    };
    FbFunctions::Run(std::move(steps));
}

CallSteps<std::string> Ignored(std::string function, std::optional<std::string> payload) {
    CallSteps<std::string> steps;
    steps.function = std::move(function);
    steps.payload = std::move(payload);
    steps.parse = [](const std::string& text) { return ParsedReply<std::string>::Ok(text); };
    return steps;
}
}  // namespace

std::string FbFunctions::EscapeName(std::string_view name) {
    static constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(name.size());
    for (char ch : name) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte == ' ') {
            out.push_back('+');
        } else if (byte < 32 || byte > 126 || kReserved.find(ch) != std::string_view::npos) {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xF]);
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

void FbFunctions::SetTutorialStep(int currentStep) { SendTutorialStep(currentStep, 3); }

void FbFunctions::SetTutorialFinished() { Run(Ignored("OnSetTutorialFinished", std::nullopt)); }

void FbFunctions::SetFacebookId(const std::string& id) {
    const FacebookData identity{id, EscapeName(NetworkClient::PlayerName())};
    Run(Ignored("OnSetFacebookIdV2", engine::JsonUtility::ToJson(identity)));
}

void FbFunctions::SetCurrentPreset(int preset, std::function<void(int)> OnSuccess,
                                   std::function<void(const std::string&)> OnFail) {
    CallSteps<int> steps;
    steps.function = "OnSetCurrentPreset";
    steps.payload = Decimal(preset);
    steps.parse = [](const std::string& text) {
        int value = 0;
        return ParseInteger(text, value) ? ParsedReply<int>::Ok(value)
                                         : ParsedReply<int>::Fail("not an integer");
    };
    steps.onSuccess = [OnSuccess = std::move(OnSuccess)](const int& value) {
        if (OnSuccess) OnSuccess(value);
    };
    steps.successEvent = [](const int& value) { FbClientActions::OnSetCurrentPreset.Raise(value); };
    steps.callbackBeforeEvent = true;
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

void FbFunctions::GetFacebookNames(std::function<void(const std::string&)> OnSuccess,
                                   std::function<void(const std::string&)> OnFail) {
    CallSteps<std::string> steps;
    steps.function = "OnGetAllFacebookNames";
    steps.parse = [](const std::string& text) { return ParsedReply<std::string>::Ok(text); };
    steps.onSuccess = [OnSuccess = std::move(OnSuccess)](const std::string& text) {
        if (OnSuccess) OnSuccess(text);
    };
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

}  // namespace QEL::Firebase::Core
