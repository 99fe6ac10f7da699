// The calls nav_mesh_web.cpp makes (emscripten --js-library), answered by nav_bridge.js.
mergeInto(LibraryManager.library, {
  gm_nav_build: function (verts, vertCount, tris, areas, triCount, config) {
    return gmNavBuild(verts, vertCount, tris, areas, triCount, config);
  },
  gm_nav_free: function (mesh) { gmNavFree(mesh); },
  gm_nav_path: function (mesh, from, to, extents, flags, corners, maxCorners, partial) {
    return gmNavPath(mesh, from, to, extents, flags, corners, maxCorners, partial);
  },
  gm_nav_sample: function (mesh, point, maxDistance, flags, out) {
    return gmNavSample(mesh, point, maxDistance, flags, out);
  },
  gm_nav_triangles: function (mesh, out, maxFloats) { return gmNavTriangles(mesh, out, maxFloats); },
  gm_crowd_create: function (mesh, capacity, maxAgentRadius) { return gmCrowdCreate(mesh, capacity, maxAgentRadius); },
  gm_crowd_free: function (crowd) { gmCrowdFree(crowd); },
  gm_crowd_nearest: function (crowd, point, extents, out) { return gmCrowdNearest(crowd, point, extents, out); },
  gm_crowd_add: function (crowd, position, settings) { return gmCrowdAdd(crowd, position, settings); },
  gm_crowd_remove: function (crowd, agent) { gmNav.crowds.get(crowd).crowd.removeAgent(agent); },
  gm_crowd_configure: function (crowd, agent, settings) { gmCrowdConfigure(crowd, agent, settings); },
  gm_crowd_request_move: function (crowd, agent, polygon, target) {
    gmNav.crowds.get(crowd).crowd.requestMoveTarget(agent, polygon >>> 0, gmNavVec(target));
  },
  gm_crowd_request_stop: function (crowd, agent) {
    gmNav.crowds.get(crowd).crowd.requestMoveVelocity(agent, [0, 0, 0]);
  },
  gm_crowd_move_to: function (crowd, agent, position) { gmCrowdMoveTo(crowd, agent, position); },
  gm_crowd_set_filter: function (crowd, slot, flags) {
    gmNav.crowds.get(crowd).crowd.getEditableFilter(slot).setIncludeFlags(flags);
  },
  gm_crowd_update: function (crowd, seconds) { gmNav.crowds.get(crowd).crowd.update(seconds, null); },
  gm_crowd_state: function (crowd, agent, out) { gmCrowdState(crowd, agent, out); },
});
