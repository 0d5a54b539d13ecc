/*
 * Keeps the calm switch in the settings store; Set writes it and calls Apply, which reads it back
 * through On, so without a store the density is 1.
 */
#include "game/shell/data/calm_mode.h"

#include "engine/render/particle_system.h"
#include "engine/store/settings_store.h"

namespace game {

bool CalmMode::On() {
    const eng::SettingsStore* store = eng::SettingsStore::Current();
    return store && store->GetInt(calm, 0) == 1;
}

void CalmMode::Set(bool on) {
    if (eng::SettingsStore* store = eng::SettingsStore::Current()) store->SetInt(calm, on ? 1 : 0);
    Apply();
}

void CalmMode::Apply() { eng::ParticleSystem::SetDensity(On() ? kParticleDensity : 1.0f); }

}  // namespace game
