// The tutorial, preset and social calls of the backend client.
#include <cstdint>
#include <string>

#include "engine/json/Json.h"
#include "game/backend/FbFunctions.h"
#include "game/backend/Replies.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Records.h"
#include "game/duel/match/NetworkClient.h"

namespace QEL::Firebase::Core {

namespace {
// Repeats itself through its own callbacks, so a send starts only after the one before has ended.
// SetTutorialStep starts it with 3: the calls with 3, 2 and 1 each send, and the call with 0
// returns at once.
void SendTutorialStep(int currentStep, int sendsLeft) {
    if (sendsLeft <= 0) return;
    CallSteps<std::string> steps;
    steps.function = "OnSetTutorialStep";
    steps.payload = Payloads::Number(currentStep);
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

// Builds a call whose outcome nobody waits for: the parser accepts any text, and the success and
// failure callbacks stay unset. The caller still has to pass the result to Run.
CallSteps<std::string> Ignored(std::string function, std::optional<std::string> payload) {
    CallSteps<std::string> steps;
    steps.function = std::move(function);
    steps.payload = std::move(payload);
    steps.parse = [](const std::string& text) { return ParsedReply<std::string>::Ok(text); };
    return steps;
}
}  // namespace

// Escapes byte by byte: a space becomes '+', while reserved, control and non-ASCII bytes become
// '%' and two lowercase hex digits. "A b&" gives "A+b%26", and a two-byte UTF-8 letter gives two
// escapes. The reserve is only a starting size, as an escaped byte takes three characters.
std::string FbFunctions::EscapeName(std::string_view name) {
    static constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(name.size());
    for (char ch : name) {
        // Without the unsigned cast, a byte above 127 could be negative where char is signed, and
        // the shift below would index outside kHex.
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
    // Only the name is escaped; the id goes into the JSON as given. The name is read at the time
    // of the call, so it has to be set beforehand.
    const FacebookData identity{id, EscapeName(NetworkClient::PlayerName())};
    Run(Ignored("OnSetFacebookIdV2", engine::JsonUtility::ToJson(identity)));
}

void FbFunctions::SetCurrentPreset(int preset, std::function<void(int)> OnSuccess,
                                   std::function<void(const std::string&)> OnFail) {
    CallSteps<int> steps;
    steps.function = "OnSetCurrentPreset";
    steps.payload = Payloads::Number(preset);
    steps.parse = Replies::Integer;
    // The caller and the event receive the number from the backend's reply, not the preset that
    // was sent.
    steps.onSuccess = [OnSuccess = std::move(OnSuccess)](const int& value) {
        if (OnSuccess) OnSuccess(value);
    };
    steps.successEvent = [](const int& value) { FbClientActions::OnSetCurrentPreset.Raise(value); };
    // Asks for the caller's callback to run ahead of the event, so the caller has handled the new
    // preset before other listeners hear of it.
    steps.callbackBeforeEvent = true;
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

void FbFunctions::GetFacebookNames(std::function<void(const std::string&)> OnSuccess,
                                   std::function<void(const std::string&)> OnFail) {
    CallSteps<std::string> steps;
    steps.function = "OnGetAllFacebookNames";
    // The reply is handed on as raw text, so taking it apart is left to the caller.
    steps.parse = [](const std::string& text) { return ParsedReply<std::string>::Ok(text); };
    steps.onSuccess = [OnSuccess = std::move(OnSuccess)](const std::string& text) {
        if (OnSuccess) OnSuccess(text);
    };
    steps.onFail = std::move(OnFail);
    Run(std::move(steps));
}

}  // namespace QEL::Firebase::Core
