/*
 * Joins the store prefix and the app identifier into one address and hands it to the app services
 * to open.
 */
#include "Game/Scripts/IAR/IARManager.h"

#include "Engine/App/App.h"
#include "Game/Scripts/Global/SingleInstance.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(IARManager);

engine::Handle<IARManager> IARManager::Instance;

void IARManager::DeclareMethods(engine::MethodTable<IARManager>& m) {
    m("OpenRatePage", &IARManager::OpenRatePage);
}

void IARManager::Awake() {
    // The result can be ignored: no further work follows that a copy must skip.
    ClaimSingleInstance(*this, Instance);
}

void IARManager::OpenRatePage() {
    engine::AppServices& app = engine::App(runtime());
    app.OpenURL(app.storeUrlPrefix() + app.identifier());
}

}  // namespace fakeout
