#pragma once
// SettingSound: one sound switch of the settings panel, for the music or the sound effects. It
// shows what is stored under its key, and every change mutes or unmutes at once and is stored.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>

namespace engine {
class Toggle;
}

namespace game {

class SettingSound : public engine::Component {
public:
    enum class Type : int32_t { Vfx = 0, Music = 1 };

    void OnStart() override;
    void OnDestroy() override;

    // Scene configuration
    Type type = Type::Vfx;
    engine::Handle<engine::Toggle> toggle;
    std::string path;  // the preference key, set from the type when started

private:
    void Apply(bool on);
    bool listening = false;
};

}  // namespace game
