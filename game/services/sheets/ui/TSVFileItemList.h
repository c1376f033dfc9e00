#pragma once

#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "game/services/sheets/tsv/TSVFileList.h"
#include "game/services/sheets/ui/TSVFileItem.h"

namespace QEL::GoogleDriveAccess::UI {

// The panel's list: one line per tab of the tool's list, in its order, copied from the
// designer's line template into `anchor`. Each line's object is named after its tab.
class TSVFileItemList : public engine::Behaviour {
public:
    std::map<std::string, engine::Handle<TSVFileItem>> items;
    engine::Prefab listPrefab;
    engine::Handle<engine::Transform> anchor;
    // The list shown: the manager's, which outlives the panel.
    TSVFileList* fileList = nullptr;

    void Start() override { Populate(); }

    // Shows the manager's list.
    void Populate();
    void Populate(TSVFileList& list);
    void Refresh();
    void RefreshItem(const std::string& internalName);
    void TSVRefreshRequestFor(const std::string& internalName);
    void OnSuccess(const std::string& internalName);
    void OnFailure(const std::string& internalName);
    // The cache button: clears the downloads, then shows the list again.
    void ClearCache();
};

}  // namespace QEL::GoogleDriveAccess::UI
