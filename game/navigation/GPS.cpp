/*
 * Keeps a driving route over a road graph: nearest-node lookup turns two positions into node
 * indices, the search turns those into rota, and the ribbon is redrawn from it. LigarGPS starts
 * following, and onTick then either redraws, checks the route or tests for arrival. onStart must
 * run before any lookup or search, because it builds search_ from points and finds the drawer.
 * Baking new points does not reach the search until onStart runs again.
 */
#include "game/navigation/GPS.h"

#include "engine/core/scene_error.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "game/navigation/PointEdit.h"
#include "game/navigation/RouteCost.h"

namespace rodovia {

GPS::GPS() {
    // These lambdas run when a view is read, so they give the search's current state. They capture
    // this, so the component must stay at its address.
    pontos.show = [this] {
        json a = json::array();
        for (const Ponto& p : search_.pontos()) a.push_back(pontoToJson(p));
        return a;
    };
    listaAberta.show = [this] { return json(search_.openList()); };
    listaFechada.show = [this] { return json(search_.closedList()); };
}

void GPS::onStart() {
    rota.clear();
    routeDrawer.reset(gameObject().getComponent<RouteDrawer>());
    mostrarGizmos = false;
    // Squared once so the arrival test can compare squared distances: a radius of 20 becomes 400.
    // A later change to distanciadestino has no effect until the next start.
    distanciadestinosqr = distanciadestino * distanciadestino;
    posicoes.clear();
    if (auto error = search_.Build(points)) throw SceneError(error->message());
}

void GPS::LoadGPSData() {
    const auto& children = gameObject().children();
    // Baked into a local and moved into points at the end, so a child without PointEdit throws and
    // leaves the old graph whole.
    std::vector<Point> baked(children.size());
    std::vector<const PointEdit*> edits(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        edits[i] = children[i]->getComponent<PointEdit>();
        if (!edits[i]) {
            throw SceneError("road point child " + std::to_string(i) + " ('" + children[i]->name +
                             "') has no PointEdit");
        }
        baked[i].position = edits[i]->position;
        baked[i].weight = edits[i]->weight;
        baked[i].neighbours.resize(edits[i]->neighbours.size());
    }
    for (size_t i = 0; i < children.size(); ++i) {
        const auto& neighbours = edits[i]->neighbours;
        // The link stored is the neighbour's own index field, not its place among the children, so
        // the two must agree or edges lead to the wrong points.
        for (size_t j = 0; j < neighbours.size(); ++j)
            baked[i].neighbours[j] = neighbours[static_cast<long long>(j)]->index;
    }
    points = std::move(baked);
}

int GPS::FindNearestPoint(Vector3 position) const { return search_.FindNearestPoint(position); }

int GPS::CalcularDistancia(int origem, int destino) const {
    return search_.CalcularDistancia(origem, destino);
}

int GPS::MenorFCost(const std::vector<int>& verticesListaAberta) const {
    if (verticesListaAberta.empty()) throw SceneError("MenorFCost: the list is empty");
    auto fCost = [&](int node) {
        // Checked before the cast to size_t, which would turn a negative node into a huge index.
        if (!search_.contains(node)) {
            throw SceneError("MenorFCost: node " + std::to_string(node) + " is not in the graph");
        }
        return search_.pontos()[static_cast<size_t>(node)].fCost();
    };
    int menor = verticesListaAberta.front();
    int menorCusto = fCost(menor);
    for (int node : verticesListaAberta) {
        int custo = fCost(node);
        if (custo < menorCusto) {
            menor = node;
            menorCusto = custo;
        }
    }
    return menor;
}

std::optional<std::vector<int>> GPS::FindRoute(int inicio, int destino) {
    auto found = search_.FindRoute(inicio, destino);
    if (!found) return std::nullopt;
    rota = std::move(*found);
    MostrarRota();
    return rota;
}

std::vector<int> GPS::RetornarCaminho(int destino) const {
    return search_.RetornarCaminho(destino);
}

void GPS::MostrarRota() {
    // One node makes no segment; the ribbon then keeps the points it had.
    if (rota.size() < 2) return;
    std::vector<Vector3> linha;
    linha.reserve(rota.size());
    for (int node : rota) linha.push_back(search_.posicao(node));
    routeDrawer->DesenharRota(linha);
}

void GPS::LigarGPS(const Ref<SceneObject>& origem, const Ref<SceneObject>& destino) {
    origemT.reset(origem.get());
    destinoT.reset(destino.get());
    const int inicio = FindNearestPoint(origemT->transform.position());
    const int fim = FindNearestPoint(destinoT->transform.position());
    FindRoute(inicio, fim);
    // A failed search keeps an earlier route, and that one is switched on.
    if (rota.empty()) return;
    ultimoPonto = rota.front();
    gpsAtivado = true;
    routeDrawer->AtivarLinhas();
}

void GPS::redraw() {
    posicoes.clear();
    // The line starts at the player's icon, so its first segment shortens as the player nears the
    // next node. MapaGPS reads posicoes too.
    posicoes.push_back(playerIcone->transform.position());
    for (int node : rota) posicoes.push_back(search_.posicao(node));
    routeDrawer->DesenharRota(posicoes);
}

void GPS::onTick() {
    Transform& icone = playerIcone->transform;
    const Transform& real = playerReal->transform;
    // The icon is placed relative to this object: a player at x 110 with the GPS at x 100 gives
    // 10. It runs before the gpsAtivado test, so the icon follows with the GPS off as well.
    icone.setPosition(real.position() - transform().position());
    icone.setRotation(Quaternion::lookRotation(real.forward()));

    if (!gpsAtivado) return;
    tempo += time().deltaTime;

    if (rota.size() < 2) {
        // Arriving: the line stays as it was until the origin reaches the destination.
        if (squaredDistance(origemT->transform.position(), destinoT->transform.position()) <
            distanciadestinosqr) {
            gpsAtivado = false;
            routeDrawer->DesativarLinhas();
        }
        return;
    }

    // Between checks the line is only redrawn. With a limit of 0.1 and frames of 0.04 s, tempo
    // reaches 0.04 and 0.08, then 0.12 runs the check and restarts from zero.
    if (tempo < limiteTempo) {
        redraw();
        return;
    }

    tempo = 0;
    const RouteCheck check =
        search_.CheckRoute(rota, ultimoPonto, origemT->transform.position(), icone.position());
    switch (check.action) {
        case RouteAction::Reroute:
            // The destination's node is looked up again, since the object may have moved. If no
            // route is found, rota stays and the next check tries again.
            FindRoute(check.nearest, FindNearestPoint(destinoT->transform.position()));
            break;
        case RouteAction::DropFirst:
            // Saved before the erase, as CheckRoute needs the node last passed: {4, 7, 9} becomes
            // ultimoPonto 4 and rota {7, 9}. Once one node is left, later ticks only test for
            // arrival.
            ultimoPonto = rota.front();
            rota.erase(rota.begin());
            redraw();
            break;
        case RouteAction::Keep:
            break;
    }
}

void GPS::reflect(TypeBuilder<GPS>& t) {
    FIELD(t, gizmoSize);
    FIELD(t, mostrarGizmos);
    FIELD(t, alturaAutomatica);
    FIELD(t, DirectionalGizmo);
    FIELD(t, playerReal);
    FIELD(t, playerIcone);
    FIELD(t, points);
    FIELD(t, distanciadestino);
    FIELD(t, origemT);
    FIELD(t, destinoT);
    FIELD(t, pontos);
    FIELD(t, rota);
    FIELD(t, routeDrawer);
    FIELD(t, tempo);
    FIELD(t, limiteTempo);
    FIELD(t, gpsAtivado);
    FIELD(t, distanciadestinosqr);
    FIELD(t, posicoes);
    FIELD(t, ultimoPonto);
    FIELD(t, listaAberta);
    FIELD(t, listaFechada);
    OPERATION(t, LoadGPSData);
    OPERATION(t, MostrarRota);
    OPERATION(t, DesligarGPS);
}

}  // namespace rodovia
