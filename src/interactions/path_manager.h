#pragma once
// Shows the player the way: a walkable path from the player to a PathTarget,
// drawn as a flat ribbon on the floor that holds its transparency for
// pathTime seconds and then fades; optionally a guide object with a particle
// trail runs along it while the ribbon is redrawn from the player each frame.

#include <memory>
#include <vector>

#include "interactions/path_markers.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/effects/particle_system.h"
#include "platform/navigation/nav_mesh.h"

class PathManager : public engine::Component {
public:
    engine::Handle<engine::Transform> m_PlayerNode;
    engine::Handle<engine::Transform> m_TargetNode;
    float pathOffset = 0;
    float pathWidth = 0;
    float pathTime = 2;
    float pathAlpha = 0.5f;
    float followSpeed = 5;
    engine::Gradient GradientColor;
    std::shared_ptr<engine::Material> pathMaterial;
    engine::LineTextureMode textreMode = engine::LineTextureMode::Stretch;
    bool hasFollowTrail = false;
    engine::Handle<engine::Object> followObject;

    // The first PathManager of the loaded scenes, kept once found.
    static engine::Handle<PathManager> Instance();

    void FindPath();
    void AssignPath(engine::Transform& source, engine::Transform& destination);
    void AssignPath();
    void DeletePath();

    // Run-time state, for tests and the dump.
    const std::vector<engine::Vector3>& currentCorners() const { return corners; }
    engine::LineRenderer* ribbon() const { return pathLine.get(); }
    bool pathAllowed() const { return canFindPath; }
    engine::ParticleSystem* trail() const { return pathTrail.get(); }

    static void Bind(engine::TypeBuilder<PathManager>& t);

protected:
    void Start() override;

private:
    void InitPath();
    // The steps every query shares: a fresh ribbon through the path from s to e.
    void DrawPath(const engine::Vector3& s, const engine::Vector3& e);
    void SetAlpha(float alpha);
    void StopTrail();
    engine::Routine ChangePathAlpha();
    engine::Routine FollowObject();

    static engine::Handle<PathManager>& _instance();
    std::vector<engine::Vector3> corners;
    engine::NavMeshPath path;
    engine::Handle<engine::LineRenderer> pathLine;
    bool canFindPath = true;
    engine::Handle<engine::ParticleSystem> pathTrail;
    std::vector<engine::Handle<PathTarget>> pathtargets;
};
