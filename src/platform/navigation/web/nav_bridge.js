// The page's navigation (emscripten --pre-js): loads the Recast/Detour module
// before main, builds meshes with it and answers nav_mesh_web.cpp's calls
// (nav_bridge_library.js forwards them here). The steps and their parameters
// are those of the desktop build (navigation/nav_mesh.cpp, crowd_simulation.cpp).
//
// Under node (the test programs) the module comes from the folder the build
// names in Module.gmNavModuleFolder; in the page it sits beside the game's script.
var gmNav = {
  R: null,          // the loaded module
  meshes: new Map(),
  crowds: new Map(),
  next: 1,
  kMaxPathPolys: 512,
  kSearchNodes: 4096,
  kCrowdQueryNodes: 256,
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  addRunDependency('gm-navigation');
  var done = function () { removeRunDependency('gm-navigation'); };
  gmNavLoad().then(function (R) { gmNav.R = R; done(); }, function (error) {
    err('Gearmonger: the navigation module could not be loaded (' + error + '); characters do not walk');
    done();
  });
});

function gmNavLoad() {
  var name = 'recast-navigation.wasm';
  if (typeof process === 'object' && process.versions && process.versions.node) {
    var folder = Module.gmNavModuleFolder;
    var url = require('url').pathToFileURL(folder + '/' + name + '.js').href;
    var binary = require('fs').readFileSync(folder + '/' + name + '.wasm');
    return import(url).then(function (m) { return m.default({ wasmBinary: binary }); });
  }
  return import('./' + name + '.js').then(function (m) { return m.default(); });
}

// ---- values in and out of the game's memory -------------------------------

function gmNavVec(pointer) {
  var i = pointer >> 2;
  return [HEAPF32[i], HEAPF32[i + 1], HEAPF32[i + 2]];
}

function gmNavPut(pointer, values) {
  HEAPF32.set(values, pointer >> 2);
}

function gmNavVecOf(v) { return [v.get_x(), v.get_y(), v.get_z()]; }

function gmNavDestroy() {
  for (var i = 0; i < arguments.length; ++i) gmNav.R.destroy(arguments[i]);
}

function gmNavFilter(flags) {
  var filter = new gmNav.R.dtQueryFilter();
  filter.setIncludeFlags(flags);
  filter.setExcludeFlags(0);
  return filter;
}

// The nearest polygon within `extents`: {ref, point} or null.
function gmNavNearest(query, point, extents, filter) {
  var R = gmNav.R;
  var ref = new R.UnsignedIntRef(), nearest = new R.Vec3(), over = new R.BoolRef();
  var status = query.findNearestPoly(point, extents, filter, ref, nearest, over);
  var found = gmNavFailed(status) || !ref.get_value() ? null
    : { ref: ref.get_value(), point: gmNavVecOf(nearest) };
  gmNavDestroy(ref, nearest, over);
  return found;
}

function gmNavFailed(status) { return gmNav.detour.statusFailed(status); }

// ---- building ---------------------------------------------------------------

function gmNavContext() {
  var R = gmNav.R;
  var impl = new R.RecastBuildContextJsImpl();
  impl.log = impl.resetLog = impl.startTimer = impl.stopTimer = impl.resetTimers = function () {};
  impl.getAccumulatedTime = function () { return -1; };
  var context = new R.RecastBuildContext(impl);
  context.enableLog(false);
  context.enableTimer(false);
  return context;
}

function gmNavArray(Type, heap, pointer, count) {
  var array = new Type();
  array.copy(heap.subarray(pointer / heap.BYTES_PER_ELEMENT, pointer / heap.BYTES_PER_ELEMENT + count), count);
  return array;
}

// The config's layout is PackConfig's in nav_mesh_web.cpp.
function gmNavReadConfig(pointer) {
  var f = HEAPF32.subarray(pointer >> 2, (pointer >> 2) + 24);
  return {
    cs: f[0], ch: f[1], slope: f[2], walkableHeight: f[3], walkableClimb: f[4], walkableRadius: f[5],
    maxEdgeLen: f[6], maxError: f[7], minRegionArea: f[8], mergeRegionArea: f[9], vertsPerPoly: f[10],
    detailSampleDist: f[11], detailSampleMaxError: f[12], bmin: [f[13], f[14], f[15]], bmax: [f[16], f[17], f[18]],
    width: f[19], height: f[20], agentHeight: f[21], agentRadius: f[22], agentClimb: f[23],
  };
}

// Rasterises the geometry into the cells an agent can stand in: the compact
// heightfield, or a negative step number.
function gmNavCells(rc, ctx, c, geometry) {
  var solid = rc.allocHeightfield();
  try {
    if (!rc.createHeightfield(ctx, solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch) ||
        !rc.rasterizeTriangles(ctx, geometry.verts, geometry.vertCount, geometry.tris, geometry.areas,
                               geometry.triCount, solid, c.walkableClimb))
      return -1;
    rc.filterLowHangingWalkableObstacles(ctx, c.walkableClimb, solid);
    rc.filterLedgeSpans(ctx, c.walkableHeight, c.walkableClimb, solid);
    rc.filterWalkableLowHeightSpans(ctx, c.walkableHeight, solid);
    var cells = rc.allocCompactHeightfield();
    if (!rc.buildCompactHeightfield(ctx, c.walkableHeight, c.walkableClimb, solid, cells) ||
        !rc.erodeWalkableArea(ctx, c.walkableRadius, cells) || !rc.buildDistanceField(ctx, cells) ||
        !rc.buildRegions(ctx, cells, 0, c.minRegionArea, c.mergeRegionArea)) {
      rc.freeCompactHeightfield(cells);
      return -2;
    }
    return cells;
  } finally {
    rc.freeHeightfield(solid);
  }
}

// Packs the polygons for Detour: {mesh, query}, 0 without polygons, or a negative step number.
function gmNavPack(polys, detail, c) {
  var R = gmNav.R;
  var count = polys.get_npolys();
  if (count === 0) return 0;
  var builder = gmNav.builder;
  var params = new R.dtNavMeshCreateParams();
  try {
    builder.setPolyMeshCreateParams(params, polys);
    builder.setPolyMeshDetailCreateParams(params, detail);
    params.set_walkableHeight(c.agentHeight);
    params.set_walkableRadius(c.agentRadius);
    params.set_walkableClimb(c.agentClimb);
    for (var k = 0; k < 3; ++k) {
      params.set_bmin(k, polys.get_bmin(k));
      params.set_bmax(k, polys.get_bmax(k));
    }
    params.set_cs(c.cs);
    params.set_ch(c.ch);
    params.set_buildBvTree(true);
    var data = builder.createNavMeshData(params);
    if (!data.get_success()) return -5;
    var mesh = new R.NavMesh();
    if (!mesh.initSolo(data.get_navMeshData())) return -6;
    var query = new R.NavMeshQuery();
    if (gmNavFailed(query.init(mesh, gmNav.kSearchNodes))) return -7;
    return { mesh: mesh, query: query };
  } finally {
    gmNavDestroy(params);
  }
}

function gmNavBuild(vertsPtr, vertCount, trisPtr, areasPtr, triCount, configPtr) {
  var R = gmNav.R;
  if (!R) return -8;
  if (!gmNav.recast) {
    gmNav.recast = new R.Recast();
    gmNav.detour = new R.Detour();
    gmNav.builder = new R.DetourNavMeshBuilder();
  }
  var rc = gmNav.recast;
  var c = gmNavReadConfig(configPtr);
  var ctx = gmNavContext();
  var geometry = {
    verts: gmNavArray(R.FloatArray, HEAPF32, vertsPtr, vertCount * 3), vertCount: vertCount,
    tris: gmNavArray(R.IntArray, HEAP32, trisPtr, triCount * 3),
    areas: gmNavArray(R.UnsignedCharArray, HEAPU8, areasPtr, triCount), triCount: triCount,
  };
  var contours = null, polys = null, detail = null, cells = null;
  try {
    cells = gmNavCells(rc, ctx, c, geometry);
    if (typeof cells === 'number') return cells;
    contours = rc.allocContourSet();
    polys = rc.allocPolyMesh();
    detail = rc.allocPolyMeshDetail();
    if (!rc.buildContours(ctx, cells, c.maxError, c.maxEdgeLen, contours, R.RC_CONTOUR_TESS_WALL_EDGES) ||
        !rc.buildPolyMesh(ctx, contours, c.vertsPerPoly, polys) ||
        !rc.buildPolyMeshDetail(ctx, polys, cells, c.detailSampleDist, c.detailSampleMaxError, detail))
      return -3;
    if (polys.get_nverts() >= 0xffff) return -4;
    // Back to the authored area; one flag bit per area for the query filters.
    for (var i = 0; i < polys.get_npolys(); ++i) {
      var area = polys.get_areas(i) - 1;
      polys.set_areas(i, area);
      polys.set_flags(i, 1 << area);
    }
    var built = gmNavPack(polys, detail, c);
    if (typeof built === 'number') return built;
    var id = gmNav.next++;
    gmNav.meshes.set(id, built);
    return id;
  } finally {
    if (typeof cells === 'object' && cells) rc.freeCompactHeightfield(cells);
    if (contours) rc.freeContourSet(contours);
    if (polys) rc.freePolyMesh(polys);
    if (detail) rc.freePolyMeshDetail(detail);
    geometry.verts.free();
    geometry.tris.free();
    geometry.areas.free();
    gmNavDestroy(geometry.verts, geometry.tris, geometry.areas, ctx);
  }
}

function gmNavFree(id) {
  var built = gmNav.meshes.get(id);
  if (!built) return;
  gmNav.meshes.delete(id);
  built.query.destroy();
  built.mesh.destroy();
}

// ---- queries ----------------------------------------------------------------

function gmNavPath(id, fromPtr, toPtr, extentsPtr, flags, cornersPtr, maxCorners, partialPtr) {
  var R = gmNav.R, built = gmNav.meshes.get(id);
  if (!built) return -1;
  var q = built.query, filter = gmNavFilter(flags), extents = gmNavVec(extentsPtr);
  var corridor = new R.UnsignedIntArray(), points = new R.FloatArray(), pointFlags = new R.UnsignedCharArray();
  var pointRefs = new R.UnsignedIntArray(), count = new R.IntRef(), closest = new R.Vec3(), over = new R.BoolRef();
  try {
    var start = gmNavNearest(q, gmNavVec(fromPtr), extents, filter);
    var end = start && gmNavNearest(q, gmNavVec(toPtr), extents, filter);
    if (!end) return -1;
    corridor.resize(gmNav.kMaxPathPolys);
    if (gmNavFailed(q.findPath(start.ref, end.ref, start.point, end.point, filter, corridor, gmNav.kMaxPathPolys)))
      return -1;
    var size = corridor.get_size();
    if (size === 0) return -1;
    var endPoint = end.point;
    var partial = corridor.get(size - 1) !== end.ref;
    if (partial) {
      // End at the point of the last reachable polygon nearest the target.
      if (gmNavFailed(q.closestPointOnPoly(corridor.get(size - 1), end.point, closest, over))) return -1;
      endPoint = gmNavVecOf(closest);
    }
    points.resize(maxCorners * 3);
    pointFlags.resize(maxCorners);
    pointRefs.resize(maxCorners);
    if (gmNavFailed(q.findStraightPath(start.point, endPoint, corridor, points, pointFlags, pointRefs, count,
                                       maxCorners, 0)))
      return -1;
    var n = count.get_value();
    for (var i = 0; i < n * 3; ++i) HEAPF32[(cornersPtr >> 2) + i] = points.get(i);
    HEAP32[partialPtr >> 2] = partial ? 1 : 0;
    return n > 0 ? n : -1;
  } finally {
    corridor.free();
    points.free();
    pointFlags.free();
    pointRefs.free();
    gmNavDestroy(filter, corridor, points, pointFlags, pointRefs, count, closest, over);
  }
}

function gmNavSample(id, pointPtr, maxDistance, flags, outPtr) {
  var R = gmNav.R, built = gmNav.meshes.get(id);
  if (!built) return 0;
  var filter = gmNavFilter(flags);
  var found = gmNavNearest(built.query, gmNavVec(pointPtr), [maxDistance, maxDistance, maxDistance], filter);
  gmNavDestroy(filter);
  if (!found) return 0;
  var area = new R.UnsignedCharRef();
  built.mesh.getPolyArea(found.ref, area);
  gmNavPut(outPtr, [found.point[0], found.point[1], found.point[2], area.get_value()]);
  gmNavDestroy(area);
  return 1;
}

// The ground polygons as triangles; how many floats they take.
function gmNavTriangles(id, outPtr, maxFloats) {
  var built = gmNav.meshes.get(id);
  if (!built) return 0;
  var out = [];
  for (var t = 0; t < built.mesh.getMaxTiles(); ++t) {
    var tile = built.mesh.getTile(t);
    var header = tile && tile.get_header();
    if (!header || !gmNav.R.getPointer(header)) continue;
    for (var p = 0; p < header.get_polyCount(); ++p) {
      var poly = tile.get_polys(p);
      if (poly.getType() !== 0) continue;  // off-mesh connections
      var vertex = function (i) {
        var v = poly.get_verts(i) * 3;
        return [tile.get_verts(v), tile.get_verts(v + 1), tile.get_verts(v + 2)];
      };
      for (var i = 2; i < poly.get_vertCount(); ++i) out.push.apply(out, vertex(0).concat(vertex(i - 1), vertex(i)));
    }
  }
  if (outPtr && out.length <= maxFloats) gmNavPut(outPtr, out);
  return out.length;
}

// ---- the crowd ----------------------------------------------------------------

function gmCrowdCreate(meshId, capacity, maxAgentRadius) {
  var R = gmNav.R, built = gmNav.meshes.get(meshId);
  if (!built) return 0;
  var crowd = gmNav.detour.allocCrowd();
  if (!crowd.init(capacity, maxAgentRadius, built.mesh.getNavMesh())) {
    gmNav.detour.freeCrowd(crowd);
    return 0;
  }
  var id = gmNav.next++;
  gmNav.crowds.set(id, { crowd: crowd, query: new R.NavMeshQuery(crowd.getNavMeshQuery()), params: new R.dtCrowdAgentParams() });
  return id;
}

function gmCrowdFree(id) {
  var c = gmNav.crowds.get(id);
  if (!c) return;
  gmNav.crowds.delete(id);
  gmNavDestroy(c.params, c.query);
  gmNav.detour.freeCrowd(c.crowd);
}

function gmCrowdNearest(id, pointPtr, extentsPtr, outPtr) {
  var c = gmNav.crowds.get(id);
  var found = c && gmNavNearest(c.query, gmNavVec(pointPtr), gmNavVec(extentsPtr), c.crowd.getFilter(0));
  if (!found) return 0;
  gmNavPut(outPtr, found.point);
  return found.ref;
}

// The settings' layout is PackSettings's in nav_mesh_web.cpp.
function gmCrowdParams(c, pointer) {
  var f = HEAPF32.subarray(pointer >> 2, (pointer >> 2) + 10), p = c.params;
  p.set_radius(f[0]);
  p.set_height(f[1]);
  p.set_maxAcceleration(f[2]);
  p.set_maxSpeed(f[3]);
  p.set_collisionQueryRange(f[4]);
  p.set_pathOptimizationRange(f[5]);
  p.set_separationWeight(f[6]);
  p.set_updateFlags(f[7]);
  p.set_obstacleAvoidanceType(f[8]);
  p.set_queryFilterType(f[9]);
  return p;
}

function gmCrowdAdd(id, positionPtr, settingsPtr) {
  var c = gmNav.crowds.get(id);
  return c.crowd.addAgent(gmNavVec(positionPtr), gmCrowdParams(c, settingsPtr));
}

function gmCrowdConfigure(id, agent, settingsPtr) {
  var c = gmNav.crowds.get(id);
  c.crowd.updateAgentParameters(agent, gmCrowdParams(c, settingsPtr));
}

// Moved by others: the crowd's next step carries its corridor along the mesh to here.
function gmCrowdMoveTo(id, agent, positionPtr) {
  var a = gmNav.crowds.get(id).crowd.getEditableAgent(agent), p = gmNavVec(positionPtr);
  for (var k = 0; k < 3; ++k) a.set_npos(k, p[k]);
}

// Into the game's memory as CrowdSimulation::State reads it.
function gmCrowdState(id, agent, outPtr) {
  var R = gmNav.R, a = gmNav.crowds.get(id).crowd.getAgent(agent);
  var out = [];
  var vec = function (get) { out.push(get.call(a, 0), get.call(a, 1), get.call(a, 2)); };
  vec(a.get_npos);
  vec(a.get_vel);
  vec(a.get_dvel);
  vec(a.get_targetPos);
  var state = a.get_targetState(), target = 0;
  if (state === R.DT_CROWDAGENT_TARGET_FAILED) target = 1;
  else if (state === R.DT_CROWDAGENT_TARGET_VALID) target = 2;
  else if (state === R.DT_CROWDAGENT_TARGET_REQUESTING || state === R.DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state === R.DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) target = 3;
  else if (state === R.DT_CROWDAGENT_TARGET_VELOCITY) target = 4;
  var corners = a.get_ncorners();
  var endInSight = corners > 0 && (a.get_cornerFlags(corners - 1) & R.DT_STRAIGHTPATH_END) !== 0;
  var last = corners > 0 ? [a.get_cornerVerts((corners - 1) * 3), a.get_cornerVerts((corners - 1) * 3 + 2)] : null;
  // The module does not show Detour's flag for a path that ends short; such a
  // path ends at the reachable point nearest the target, not on it.
  var partial = endInSight && Math.hypot(last[0] - out[9], last[1] - out[11]) > 1e-3;
  out.push(target, partial ? 1 : 0, corners, endInSight ? 1 : 0);
  for (var i = 0; i < corners * 3; ++i) out.push(a.get_cornerVerts(i));
  gmNavPut(outPtr, out);
}
