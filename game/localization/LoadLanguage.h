#pragma once
// LoadLanguage: put in a scene that shows texts; when created it makes the player's stored
// language (preference "Language") current. Without a stored choice the tables' start language
// stands and nothing is written.

#include "engine/scene/Component.h"

namespace game {

class LoadLanguage : public engine::Component {
public:
    void OnCreate() override;
    engine::Component* CloneInto(engine::Node& target) const override;

    /// Sets the stored language, if there is one; shared with the language picker.
    static void RestoreLanguage();
};

}  // namespace game
