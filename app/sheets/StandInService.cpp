/*
 * Sets up a throwaway sheet service for the tool to run against, in a fixed order: the account
 * first, since the service is given its issuer and public key; then the tabs; last the settings
 * files, which need the service's address. A step that fails with a reason returns null, and the
 * half-built service goes with its owning pointer.
 */
#include "app/sheets/StandInService.h"

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "engine/storage/FileIo.h"
#include "engine/storage/Files.h"
#include "game/services/sheets/tsv/TSVFileList.h"
#include "game/services/sheets/tsv/TSVManager.h"

namespace sheets_tool {

namespace fs = std::filesystem;
using QEL::GoogleDriveAccess::TSVFileList;
using QEL::GoogleDriveAccess::TSVManager;

std::unique_ptr<StandInService> StandInService::Start(std::string& error) {
    std::unique_ptr<StandInService> service;
    try {
        // The constructor is private, so make_unique cannot call it. Only std::runtime_error is
        // turned into a reason here; other exceptions pass to the caller.
        service.reset(new StandInService());
        service->standIn_ =
            std::make_unique<sdk::sheets::SheetServiceStandIn>(sdk::sheets::SheetServiceStandIn::Account{
                service->account_.issuer(), Audience, service->account_.publicKeyPem()});
    } catch (const std::runtime_error& e) {
        error = e.what();
        return nullptr;
    }
    auto shipped = engine::Resources::LoadText(TSVManager::ResourcesConfigPath);
    auto list = shipped ? TSVFileList::FromJson(*shipped) : std::nullopt;
    if (!list) {
        error = "the shipped list \"tsvcfg\" is missing or does not read";
        return nullptr;
    }
    const engine::FileStore designers(TSVManager::DefaultEditorTSVPath());
    for (const auto& [name, tab] : *list) {
        auto text = designers.ReadText(name + TSVManager::TSVFileExtension);
        // A listed tab without readable text is skipped and not counted: three listed, one of them
        // unreadable, gives tabs() of 2.
        if (!text) continue;
        service->standIn_->AddTab(tab.id, tab.gid, *text);
        ++service->tabs_;
    }

    const fs::path folder = service->account_.folder();
    const std::string base = service->standIn_->baseUrl();
    const nlohmann::ordered_json sheets = {
        {"apiBase", base}, {"exportBase", base}, {"sampleDocumentId", "stand-in-sample"}};
    // Issuer and Audience are the same values handed to the service above, so both sides agree.
    const nlohmann::ordered_json params = {{"user", service->account_.issuer()},
                                           {"scope", Scope},
                                           {"aud", Audience},
                                           {"expireSeconds", 3600},
                                           {"keyPath", service->account_.keyPath().string()}};
    std::error_code ec;
    // The folder must exist before the second file is written into it; one already there is no
    // error.
    fs::create_directories(folder / "AuthParams", ec);
    if (ec || !engine::WriteFileAtomically(folder / "sheets.json", sheets.dump(2), &error, 0600) ||
        !engine::WriteFileAtomically(folder / "AuthParams" / "jwtParams.json", params.dump(2), &error,
                                     0600)) {
        if (error.empty()) error = "cannot write the stand-in's settings: " + ec.message();
        return nullptr;
    }
    return service;
}

}  // namespace sheets_tool
