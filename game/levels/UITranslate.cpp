#include "game/levels/UITranslate.h"

namespace game {

void UITranslate::OnCreate() {}
void UITranslate::Translate() {}
void UITranslate::ComeBack() {}
void UITranslate::MoveTo(const engine::Vec3&, std::function<void()>) {}
}  // namespace game
