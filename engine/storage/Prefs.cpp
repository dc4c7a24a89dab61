/*
 * Forwards every static preference call to the PrefStore of the current engine and keeps no state
 * of its own, so rules about types, defaults and failed writes are the store's.
 */
#include "engine/storage/Prefs.h"

#include "engine/loop/Engine.h"
#include "engine/storage/PrefStore.h"

namespace engine {
namespace {
// Fetched anew for each call instead of cached, so a call follows whichever engine is current at
// that moment.
PrefStore& Store() { return Engine::Current().prefs(); }
}  // namespace

void Prefs::SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) { return Store().GetInt(key, defaultValue); }
float Prefs::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void Prefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }
// Reports on the store's latest change, whoever made it, so ask directly after the call in
// question.
bool Prefs::LastWriteFailed() { return Store().LastWriteFailed(); }
std::string Prefs::LastWriteError() { return Store().LastWriteError(); }

}  // namespace engine
