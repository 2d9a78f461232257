#pragma once
// The workshop as tabs: wheels, the four sticker places, the Px part and the spoiler. The tab of
// the panel that shows is marked; that panel's status label says which item of how many is on
// show and its price, or that it is owned, equipped or in use; the camera glides to the tab's
// framing of the part being chosen.
//
// Scene fields: Abas (tab buttons), Paineis (their panels, in the same order: wheels, stickers
// Lateral, Porta, Capô, Traseira, Px, spoiler), Estados (each panel's status label), Loja (the
// Oficina), Rodas (the SeleçaoRodas), Camera (the camera's object), Posicoes and Alvos (per tab,
// where the camera stands and the point it looks at), Rapidez (how fast it glides, 1/s).
// Words: "shop.item" {0} item, {1} items, {2} state; "shop.owned", "shop.inUse",
// "shop.equipped", "shop.notForSale"; a price is the culture's currency text.
#include "engine/core/array.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/meta/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "game/shop/Oficina.h"
#include "game/shop/SelecaoRodas.h"

namespace rodovia {

class VitrineOficina : public Component {
  public:
    Array<Ref<Button>> Abas;
    Array<Ref<SceneObject>> Paineis;
    Array<Ref<TextLabel>> Estados;
    Ref<Oficina> Loja;
    Ref<SeleçaoRodas> Rodas;
    Ref<SceneObject> Camera;
    Array<Vector3> Posicoes;
    Array<Vector3> Alvos;
    float Rapidez = 4;

    void onTick() override;

    static void reflect(TypeBuilder<VitrineOficina>& t);

  private:
    void showStatus(int tab, TextLabel& label) const;
    void frame(int tab);

    Vector3 target_;
    bool placed_ = false;
};

}  // namespace rodovia
