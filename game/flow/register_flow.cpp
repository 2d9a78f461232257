/*
 * Enters the scene-flow components in the type registry, each under a string name. The full
 * headers are needed because add() is instantiated with the class itself.
 */
#include "engine/meta/type_registry.h"
#include "game/flow/AjusteNaTela.h"
#include "game/flow/Configuracoes.h"
#include "game/flow/DicasIniciais.h"
#include "game/flow/ControlesToque.h"
#include "game/flow/FPSDisplay.h"
#include "game/flow/LOAD.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/Menu.h"
#include "game/flow/OpenBrowser.h"
#include "game/flow/URL_texture.h"
#include "game/register_game_types.h"

namespace rodovia {

// The names are plain strings, separate from the C++ types: renaming a class does not change the
// name it is registered under.
void registerFlowTypes(TypeRegistry& registry) {
    registry.add<Menu>("Menu");
    registry.add<AjusteNaTela>("AjusteNaTela");
    registry.add<DicasIniciais>("DicasIniciais");
    registry.add<LevelLoader>("LevelLoader");
    registry.add<LOAD>("LOAD");
    registry.add<FPSDisplay>("FPSDisplay");
    registry.add<ControlesToque>("ControlesToque");
    registry.add<OpenBrowser>("OpenBrowser");
    registry.add<URL_texture>("URL_texture");
    registry.add<Configuracoes>("Configuracoes");
}

}  // namespace rodovia
