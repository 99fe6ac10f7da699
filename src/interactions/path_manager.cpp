#include "interactions/path_manager.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"

using namespace engine;

namespace {
constexpr const char* kAlphaProperty = "_Alpha";
constexpr float kFadeStep = 0.05f;
constexpr float kCornerReach = 1.0f;
}  // namespace

Handle<PathManager>& PathManager::_instance() {
    static Handle<PathManager> slot;
    return slot;
}

// Nobody claims the slot; the first look-up fills it.
Handle<PathManager> PathManager::Instance() {
    Handle<PathManager>& slot = _instance();
    if (!slot) slot = Engine::Current().world().FindObjectOfType<PathManager>();
    return slot;
}

void PathManager::Start() { InitPath(); }

void PathManager::InitPath() {
    Object& line = Object::Create("PathLine");
    LineRenderer& renderer = line.AddComponent<LineRenderer>();
    pathLine = &renderer;
    renderer.SetSharedMaterial(pathMaterial);
    renderer.textureMode = textreMode;
    // Faces along its own z, turned to lie flat on the floor.
    renderer.alignment = LineAlignment::TransformZ;
    line.transform().SetRotation(Euler(90, 0, 0));
    renderer.shadowCastingMode = ShadowCastingMode::Off;
    renderer.receiveShadows = false;
    // The guide usually waits hidden until it runs, so its trail is looked for
    // under inactive objects too.
    if (followObject) pathTrail = followObject->GetComponentInChildren<ParticleSystem>(true);
}

void PathManager::DeletePath() {
    if (pathLine) Engine::Current().world().DestroyImmediate(pathLine->gameObject());
    pathLine = nullptr;
}

void PathManager::DrawPath(const Vector3& s, const Vector3& e) {
    DeletePath();
    InitPath();
    if (NavMesh::CalculatePath(s, e, NavMesh::AllAreas, path)) {
        corners = path.corners;
        for (Vector3& c : corners) c.y += pathOffset;
    } else if (corners.empty()) {
        // The first query of the level found nothing: there are no previous corners to show again.
        Debug::LogWarning("PathManager on '" + gameObject().Path() + "': no path on the navigation mesh from " +
                          FormatVector3(s) + " to " + FormatVector3(e) + "; the ribbon stays empty");
    }
    pathLine->startWidth = pathLine->endWidth = pathWidth;
    pathLine->SetPositions(corners);
}

void PathManager::AssignPath(Transform& source, Transform& destination) {
    DrawPath(source.position(), destination.position());
    StartCoroutine(ChangePathAlpha());
}

void PathManager::AssignPath() {
    if (!m_PlayerNode || !m_TargetNode) {
        Debug::LogError("PathManager on '" + gameObject().Path() + "': AssignPath needs " +
                        (m_PlayerNode ? "m_TargetNode" : "m_PlayerNode") + " to be set");
        return;
    }
    AssignPath(*m_PlayerNode, *m_TargetNode);
    canFindPath = false;
    if (pathTrail) pathTrail->Play();
}

void PathManager::FindPath() {
    if (!canFindPath) return;
    World& world = Engine::Current().world();
    Object* player = world.FindWithTag("Player");
    if (!player) {
        Debug::LogError("No Player TAG Found");
        return;
    }
    pathtargets.clear();
    for (PathTarget* t : world.FindObjectsOfType<PathTarget>()) pathtargets.emplace_back(t);
    if (pathtargets.empty()) {
        Debug::LogError("No Path Found");
        return;
    }
    m_PlayerNode = &player->transform();
    AssignPath(*m_PlayerNode, pathtargets.front()->transform());
    // A guide needs a corner to start on; without one its trail stays off too.
    const bool guideWanted = hasFollowTrail && followObject;
    const bool guide = guideWanted && !corners.empty();
    // The trail starts before the guide: a one-corner path ends the guide's run
    // in its first step, and the trail must end with it, not start after it.
    if (pathTrail && (guide || !guideWanted)) pathTrail->Play();
    if (guide) StartCoroutine(FollowObject());
    canFindPath = false;
}

void PathManager::SetAlpha(float alpha) {
    if (pathMaterial) pathMaterial->SetFloat(kAlphaProperty, alpha);
}

void PathManager::StopTrail() {
    if (pathTrail) pathTrail->Stop();
}

Routine PathManager::ChangePathAlpha() {
    float a = pathAlpha;
    SetAlpha(a);
    co_await WaitForSeconds(pathTime);
    while (static_cast<double>(a) > -0.05) {
        co_await WaitForSeconds(kFadeStep);
        SetAlpha(a);
        a -= kFadeStep;
    }
    canFindPath = true;
}

Routine PathManager::FollowObject() {
    std::size_t c = 1;
    followObject->transform().SetPosition(corners.front());
    followObject->SetActive(true);
    while (true) {
        // A one-corner path, or one that got shorter than the corner the guide was heading for, ends the run.
        if (c >= corners.size() || !followObject) break;
        Transform& guide = followObject->transform();
        guide.SetPosition(MoveTowards(guide.position(), corners[c], followSpeed * Time::deltaTime()));
        if (Distance(guide.position(), corners[c]) < kCornerReach) c = (c + 1) % corners.size();
        // The player or the destination is gone (a later FindPath may also have found no destination).
        if (!m_PlayerNode || pathtargets.empty() || !pathtargets.front()) break;
        DrawPath(m_PlayerNode->position(), pathtargets.front()->transform().position());
        pathLine->colorGradient = GradientColor;
        co_await NextFrame();
        if (c == 0 || c >= corners.size()) break;
    }
    StopTrail();
}

void PathManager::Bind(TypeBuilder<PathManager>& t) {
    t.field("m_PlayerNode", &PathManager::m_PlayerNode)
        .field("m_TargetNode", &PathManager::m_TargetNode)
        .field("pathOffset", &PathManager::pathOffset)
        .field("pathWidth", &PathManager::pathWidth)
        .field("pathTime", &PathManager::pathTime)
        .field("pathAlpha", &PathManager::pathAlpha)
        .field("followSpeed", &PathManager::followSpeed)
        .field("GradientColor", &PathManager::GradientColor)
        .field("pathMaterial", &PathManager::pathMaterial)
        .field("textreMode", &PathManager::textreMode)
        .field("hasFollowTrail", &PathManager::hasFollowTrail)
        .field("followObject", &PathManager::followObject)
        .op("FindPath", &PathManager::FindPath)
        .op("AssignPath", static_cast<void (PathManager::*)()>(&PathManager::AssignPath))
        .op("DeletePath", &PathManager::DeletePath);
}
