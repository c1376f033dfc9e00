/*
 * Builds one line object per entry of the manager's list and keeps handles to them by tab name. A
 * line's refresh request goes to the manager, whose answer comes back to OnSuccess or OnFailure
 * and is matched to a line by that name. Populate must have run before single lines can be
 * refreshed, since it sets both the list pointer and the map.
 */
#include "game/services/sheets/ui/TSVFileItemList.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiFactory.h"
#include "game/services/sheets/tsv/TSVManager.h"

namespace QEL::GoogleDriveAccess::UI {

void TSVFileItemList::Populate() {
    if (TSVManager* manager = TSVManager::Instance()) Populate(manager->Files());
}

void TSVFileItemList::Populate(TSVFileList& list) {
    fileList = &list;
    // Old lines go at once, before new ones are made, so the two sets never share the container.
    for (auto& [name, item] : items)
        if (TSVFileItem* line = item.Get()) engine::DestroyImmediate(&line->gameObject());
    items.clear();
    engine::Transform* container = anchor.Get();
    // Without a container or template the list stays empty, but fileList is already set.
    if (container == nullptr || !listPrefab.build) return;
    for (const auto& [name, file] : list) {
        engine::GameObject& copy = engine::ui::InstantiateRect(listPrefab, *container);
        copy.SetName(name);
        TSVFileItem* line = copy.GetComponent<TSVFileItem>();
        // A template without the component leaves its copy in the container, unknown to the map.
        if (line == nullptr) continue;
        line->Set(file);
        line->Setup(*this);
        items[name] = engine::Handle<TSVFileItem>(line);
    }
}

void TSVFileItemList::Refresh() {
    for (auto& [name, item] : items) RefreshItem(name);
}

void TSVFileItemList::RefreshItem(const std::string& internalName) {
    auto it = items.find(internalName);
    if (it == items.end() || fileList == nullptr) return;
    const TSVFile* file = (*fileList)[internalName];
    if (TSVFileItem* line = it->second.Get(); line != nullptr && file != nullptr) line->Set(*file);
}

void TSVFileItemList::TSVRefreshRequestFor(const std::string& internalName) {
    TSVManager* manager = TSVManager::Instance();
    if (manager == nullptr) return;
    // The download can outlast this list, so the callbacks hold a handle and a copy of the name,
    // and a late answer for a destroyed list is dropped.
    const engine::Handle<TSVFileItemList> self(this);
    manager->DownloadTSV(
        internalName,
        [self, internalName] {
            if (TSVFileItemList* list = self.Get()) list->OnSuccess(internalName);
        },
        [self, internalName] {
            if (TSVFileItemList* list = self.Get()) list->OnFailure(internalName);
        });
}

void TSVFileItemList::OnSuccess(const std::string& internalName) {
    if (auto it = items.find(internalName); it != items.end())
        if (TSVFileItem* line = it->second.Get()) line->SetStatus(TSVFileItem::UpdateStatus::Ready);
    // Reads the record again so that the line shows its current names and date.
    RefreshItem(internalName);
}

void TSVFileItemList::OnFailure(const std::string& internalName) {
    if (auto it = items.find(internalName); it != items.end())
        if (TSVFileItem* line = it->second.Get()) line->SetStatus(TSVFileItem::UpdateStatus::Error);
}

void TSVFileItemList::ClearCache() {
    if (TSVManager* manager = TSVManager::Instance()) manager->ClearCache();
    Populate();
}

}  // namespace QEL::GoogleDriveAccess::UI
