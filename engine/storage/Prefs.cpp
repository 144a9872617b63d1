/*
 * Forwards static preference calls to one shared PrefsStore, which Store opens on first use and
 * replaces when the data folder's path changes. Getters, setters and batches go through Store,
 * while Flush and Reload act on the store already open and never open one. storeMutex guards the
 * pointer; the store has its own locking for its values.
 */
#include "engine/storage/Prefs.h"

#include <memory>
#include <mutex>

#include "engine/core/Runtime.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PrefsStore.h"

namespace engine {
namespace {

std::mutex storeMutex;
std::unique_ptr<PrefsStore> store;

}  // namespace

PrefsStore& Prefs::Store() {
    // A phone going to the background may be ended without another word: its preferences are
    // on the disk before that.
    static std::once_flag flushAtPause;
    std::call_once(flushAtPause, [] { Runtime::AddPauseListener([] { Prefs::Flush(); }); });
    std::lock_guard lock(storeMutex);
    auto file = DataFolder::Resolve(kFileName).value();
    // Replacing the pointer destroys the old store, whose destructor first finishes any write
    // still pending for the old folder.
    if (!store || store->File() != file) store = std::make_unique<PrefsStore>(file);
    return *store;
}

void Prefs::Reload() {
    std::lock_guard lock(storeMutex);
    store.reset();
}

bool Prefs::HasKey(const std::string& key) { return Store().HasKey(key); }
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}
int Prefs::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
float Prefs::GetFloat(const std::string& key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
bool Prefs::SetString(const std::string& key, const std::string& value) {
    return Store().SetString(key, value);
}
bool Prefs::SetInt(const std::string& key, int value) { return Store().SetInt(key, value); }
bool Prefs::SetFloat(const std::string& key, float value) { return Store().SetFloat(key, value); }
bool Prefs::DeleteKey(const std::string& key) { return Store().DeleteKey(key); }
bool Prefs::DeleteAll() { return Store().DeleteAll(); }

Prefs::Batch::Batch() { Store().BeginBatch(); }
Prefs::Batch::~Batch() { Store().EndBatch(); }

bool Prefs::Flush() {
    std::lock_guard lock(storeMutex);
    // With no store open there is nothing to save, which counts as success. The lock is held
    // during the wait, so other calls here wait too.
    return !store || store->Flush();
}

}  // namespace engine
