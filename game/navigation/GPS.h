#pragma once
// The GPS: the road graph stored in the scene, the route search between the points nearest to
// two positions, and following that route while driving (dropping passed points, searching
// again off the route, switching off on arrival). The route line is the RouteDrawer on the same
// object.
//
// Scene fields: gizmoSize, mostrarGizmos, alturaAutomatica, DirectionalGizmo (editing only),
// playerReal, playerIcone, points (the road graph), distanciadestino (arrival radius, 20),
// limiteTempo (re-route check period, 0.1 s). Run-time state, in the dump: origemT, destinoT,
// pontos, rota, routeDrawer, tempo, gpsAtivado, distanciadestinosqr, posicoes, ultimoPonto,
// listaAberta, listaFechada. Nodes are named by their index in points (-1: none).
// Operations: LoadGPSData, MostrarRota, DesligarGPS.
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"
#include "game/navigation/Point.h"
#include "game/navigation/PointCodec.h"
#include "game/navigation/Ponto.h"
#include "game/navigation/RouteDrawer.h"
#include "game/navigation/RouteSearch.h"
#include "game/navigation/SearchView.h"

namespace rodovia {

class GPS : public Component {
  public:
    float gizmoSize = 1;
    bool mostrarGizmos = true;
    float alturaAutomatica = 1;
    Ref<SceneObject> DirectionalGizmo;
    Ref<SceneObject> playerReal;
    Ref<SceneObject> playerIcone;
    std::vector<Point> points;
    float distanciadestino = 20;
    Ref<SceneObject> origemT;
    Ref<SceneObject> destinoT;
    SearchView pontos;
    std::vector<int> rota;
    Ref<RouteDrawer> routeDrawer;
    float tempo = 0;
    float limiteTempo = 0.1f;
    bool gpsAtivado = false;
    float distanciadestinosqr = 0;
    std::vector<Vector3> posicoes;
    int ultimoPonto = Ponto::kNone;
    SearchView listaAberta;
    SearchView listaFechada;

    GPS();
    // The search views read this component's own search.
    GPS(const GPS&) = delete;
    GPS& operator=(const GPS&) = delete;

    void onStart() override;
    void onTick() override;

    // Rebuilds points from the PointEdit components of this object's children.
    void LoadGPSData();
    [[nodiscard]] int FindNearestPoint(Vector3 position) const;
    [[nodiscard]] int CalcularDistancia(int origem, int destino) const;
    // The node of the list with the lowest fCost, the earliest on ties.
    [[nodiscard]] int MenorFCost(const std::vector<int>& verticesListaAberta) const;
    // Searches, stores the route in rota and draws it; nothing (and rota untouched) without one.
    std::optional<std::vector<int>> FindRoute(int inicio, int destino);
    [[nodiscard]] std::vector<int> RetornarCaminho(int destino) const;
    void MostrarRota();
    void LigarGPS(const Ref<SceneObject>& origem, const Ref<SceneObject>& destino);
    // Nothing switches the GPS off but arrival; kept as the button it always was.
    void DesligarGPS() {}

    [[nodiscard]] const RouteSearch& search() const { return search_; }

    static void reflect(TypeBuilder<GPS>& t);

  private:
    void redraw();

    RouteSearch search_;
};

}  // namespace rodovia
