/*
 * Builds one ribbon object at start and afterwards only changes its points and visibility. Init
 * must run before the other operations, since they go through the line reference it sets.
 */
#include "game/navigation/RouteDrawer.h"

#include "engine/core/world.h"

namespace rodovia {

void RouteDrawer::Init() {
    SceneObject& ribbon = world().createObject("LinhaGPS");
    ribbon.layer = kLayer;
    // A quarter turn about x points the object's z axis up, so a ribbon facing along it lies
    // flat on the map.
    ribbon.transform.setEulerAngles({90, 0, 0});

    // Equal widths at both ends with flat slopes keep the ribbon even. larguraLinha is read here,
    // so changing it later does not alter this curve.
    curva = Curve{{{0, larguraLinha, 0, 0}, {1, larguraLinha, 0, 0}}};

    LineRenderer& renderer = world().addComponent<LineRenderer>(ribbon);
    renderer.widthCurve = curva;
    renderer.material = materialLinha;
    renderer.numCornerVertices = 4;
    renderer.numCapVertices = 4;
    renderer.alignment = LineAlignment::TransformZ;
    renderer.shadowCastingMode = ShadowCasting::Off;
    renderer.receiveShadows = false;
    line.reset(&renderer);
}

void RouteDrawer::DesenharRota(const std::vector<Vector3>& posicoes) {
    // Replaces the whole line on each call.
    line->setPositions(posicoes);
}

void RouteDrawer::AtivarLinhas() { line->enabled = true; }

void RouteDrawer::DesativarLinhas() { line->enabled = false; }

void RouteDrawer::reflect(TypeBuilder<RouteDrawer>& t) {
    FIELD(t, materialLinha);
    FIELD(t, larguraLinha);
    FIELD(t, curva);
    FIELD(t, line);
    OPERATION(t, Init);
    OPERATION(t, DesenharRota);
    OPERATION(t, AtivarLinhas);
    OPERATION(t, DesativarLinhas);
}

}  // namespace rodovia
