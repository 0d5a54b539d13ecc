/*
 * Keeps both kinds of mask registered with the UiSystem while they are enabled; disabling looks
 * the system up with Find and tolerates its absence.
 */
#include "engine/ui/mask.h"

#include "engine/core/type_registry.h"
#include "engine/ui/ui_system.h"

namespace eng {

ENG_REGISTER_COMPONENT(Mask)
ENG_REGISTER_COMPONENT(RectMask2D)

void Mask::OnEnable() { UiSystem::Current().Register(this); }
void Mask::OnDisable() {
    if (UiSystem* ui = UiSystem::Find()) ui->Unregister(this);
}
void RectMask2D::OnEnable() { UiSystem::Current().Register(this); }
void RectMask2D::OnDisable() {
    if (UiSystem* ui = UiSystem::Find()) ui->Unregister(this);
}

}  // namespace eng
