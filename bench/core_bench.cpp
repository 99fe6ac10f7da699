// Engine core benchmarks. Each engine path runs beside a bare baseline in the
// same run, so the figures can be read as "engine cost over the bare minimum".
// How to run them and the figures measured: docs/benchmarks.md.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/builtin_types.h"
#include "platform/core/callback_list.h"
#include "platform/core/engine.h"
#include "platform/core/instantiate.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_builder.h"
#include "platform/core/scene_service.h"
#include "platform/core/world.h"

// ---- heap accounting ----
//
// Peak memory is measured by counting heap bytes in a replaced global operator
// new/delete rather than from the process's peak resident size: the resident
// peak is set once by the largest earlier benchmark and freed memory stays
// resident, so it cannot show the cost of one load. Sizes are what malloc
// really handed out (malloc_usable_size), allocator rounding included.
// Counting happens only inside a measuring window, which the benchmarks open
// for one extra, untimed run after the timed loop, so timings carry no cost.

namespace {

struct HeapUse {
    std::int64_t peakBytes = 0;  // most heap in use above the start of the window
    std::int64_t keptBytes = 0;  // heap still in use at its end, above its start
    std::int64_t allocations = 0;
};

class HeapCounter {
public:
    void Open() {
        net_.store(0, std::memory_order_relaxed);
        peak_.store(0, std::memory_order_relaxed);
        allocations_.store(0, std::memory_order_relaxed);
        open_.store(true, std::memory_order_release);
    }
    HeapUse Close() {
        open_.store(false, std::memory_order_release);
        return {peak_.load(std::memory_order_relaxed), net_.load(std::memory_order_relaxed),
                allocations_.load(std::memory_order_relaxed)};
    }
    bool open() const { return open_.load(std::memory_order_relaxed); }
    void Allocated(std::size_t bytes) {
        allocations_.fetch_add(1, std::memory_order_relaxed);
        const std::int64_t now = net_.fetch_add(Signed(bytes), std::memory_order_relaxed) + Signed(bytes);
        std::int64_t seen = peak_.load(std::memory_order_relaxed);
        while (now > seen && !peak_.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
        }
    }
    // Blocks made before the window count too: freeing them lowers the heap in use.
    void Freed(std::size_t bytes) { net_.fetch_sub(Signed(bytes), std::memory_order_relaxed); }

private:
    static std::int64_t Signed(std::size_t bytes) { return static_cast<std::int64_t>(bytes); }
    std::atomic<bool> open_{false};
    std::atomic<std::int64_t> net_{0};
    std::atomic<std::int64_t> peak_{0};
    std::atomic<std::int64_t> allocations_{0};
};

HeapCounter& Heap() {
    static HeapCounter counter;  // the heap is process-wide, so is its count
    return counter;
}

template <class F>
HeapUse MeasureHeap(F&& run) {
    Heap().Open();
    run();
    return Heap().Close();
}

void* CountedAlloc(std::size_t size) noexcept {
    void* p = std::malloc(size ? size : 1);
    if (p && Heap().open()) Heap().Allocated(malloc_usable_size(p));
    return p;
}

void CountedFree(void* p) noexcept {
    if (!p) return;
    if (Heap().open()) Heap().Freed(malloc_usable_size(p));
    std::free(p);
}

void* CountedAllocOrThrow(std::size_t size) {
    if (void* p = CountedAlloc(size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return CountedAllocOrThrow(size); }
void* operator new[](std::size_t size) { return CountedAllocOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { CountedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { CountedFree(p); }

namespace engine::bench {
namespace {

// A figure per item (entry, resume, object), printed as a time.
benchmark::Counter PerItem(double itemsPerIteration) {
    return benchmark::Counter(itemsPerIteration,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A fixed seed and no data folder (the key-value store stays in memory).
EngineConfig BenchConfig(std::filesystem::path contentRoot = {}) {
    EngineConfig config;
    config.contentRoot = std::move(contentRoot);
    config.seed = 1;
    return config;
}

// Heap figures of one measured run, per item (object) where asked.
void ReportHeap(benchmark::State& state, const HeapUse& use, double items) {
    state.counters["peak_heap"] = benchmark::Counter(static_cast<double>(use.peakBytes), benchmark::Counter::kDefaults,
                                                     benchmark::Counter::kIs1024);
    state.counters["peak_B_per_obj"] = static_cast<double>(use.peakBytes) / items;
    state.counters["kept_B_per_obj"] = static_cast<double>(use.keptBytes) / items;
    state.counters["allocs_per_obj"] = static_cast<double>(use.allocations) / items;
}

// ---- 1. firing a callback list ----

struct Counter : Component {
    int hits = 0;
    void Tick() { ++hits; }
};

// The same components, bound once into a callback list and once into a plain
// array of (function, target) pairs calling the very same thunk.
struct CallbackFixture {
    struct BareEntry {
        CallbackList::Thunk call;
        Component* target;
    };
    std::vector<std::unique_ptr<Object>> owners;
    CallbackList list;
    std::vector<BareEntry> bare;

    explicit CallbackFixture(std::size_t entries) {
        const auto tick = CallbackList::Bind<Counter, &Counter::Tick>();
        owners.reserve(entries);
        bare.reserve(entries);
        for (std::size_t i = 0; i < entries; ++i) {
            owners.push_back(std::make_unique<Object>("Listener"));
            Counter& c = owners.back()->AddComponent<Counter>();
            list.Add(c, tick);
            bare.push_back({tick, &c});
        }
    }

    // Adding copies the whole list (copy on write), so 100,000 entries take
    // seconds to build; each size is built once per run and shared by the
    // list and its baseline.
    static CallbackFixture& Get(std::size_t entries) {
        auto& slot = Built()[entries];
        if (!slot) slot = std::make_unique<CallbackFixture>(entries);
        return *slot;
    }
    // Before exit: the engine's handle table is a static too, and may go first.
    static void ReleaseAll() { Built().clear(); }

private:
    static std::map<std::size_t, std::unique_ptr<CallbackFixture>>& Built() {
        static std::map<std::size_t, std::unique_ptr<CallbackFixture>> built;
        return built;
    }
};

void BM_CallbackListFire(benchmark::State& state) {
    const auto entries = static_cast<std::size_t>(state.range(0));
    const CallbackFixture& fixture = CallbackFixture::Get(entries);
    for (auto _ : state) {
        fixture.list.Fire();
        benchmark::ClobberMemory();
    }
    state.counters["per_entry"] = PerItem(static_cast<double>(entries));
}
BENCHMARK(BM_CallbackListFire)->Arg(10)->Arg(1'000)->Arg(100'000);

void BM_BareIndirectCalls(benchmark::State& state) {
    const auto entries = static_cast<std::size_t>(state.range(0));
    const CallbackFixture& fixture = CallbackFixture::Get(entries);
    const CallbackFixture::BareEntry* calls = fixture.bare.data();
    for (auto _ : state) {
        benchmark::DoNotOptimize(calls);
        for (std::size_t i = 0; i < entries; ++i) calls[i].call(*calls[i].target);
        benchmark::ClobberMemory();
    }
    state.counters["per_entry"] = PerItem(static_cast<double>(entries));
}
BENCHMARK(BM_BareIndirectCalls)->Arg(10)->Arg(1'000)->Arg(100'000);

// Building a list entry by entry (not a target; shows the cost of copy-on-write adds).
void BM_CallbackListAdd(benchmark::State& state) {
    const auto entries = static_cast<std::size_t>(state.range(0));
    std::vector<std::unique_ptr<Object>> owners;
    std::vector<Counter*> targets;
    for (std::size_t i = 0; i < entries; ++i) {
        owners.push_back(std::make_unique<Object>("Listener"));
        targets.push_back(&owners.back()->AddComponent<Counter>());
    }
    const auto tick = CallbackList::Bind<Counter, &Counter::Tick>();
    for (auto _ : state) {
        CallbackList list;
        for (Counter* c : targets) list.Add(*c, tick);
        benchmark::DoNotOptimize(list);
    }
    state.counters["per_entry"] = PerItem(static_cast<double>(entries));
}
BENCHMARK(BM_CallbackListAdd)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// ---- 2 and 3. engine frames with routines ----

constexpr int kRoutines = 10'000;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 3;  // first frames run Starts and drop the unused Update lists

struct Sleeper : Component {
    long wakes = 0;
    Routine SleepLong() {
        co_await WaitForSeconds(1e6f);
        ++wakes;
    }
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame();
            ++wakes;
        }
    }
};

// An engine with `count` objects, each with one Sleeper running one routine.
class RoutineWorld {
public:
    enum class Kind { None, LongTimer, EveryFrame };

    RoutineWorld(int count, Kind kind) : engine_(BenchConfig()) {
        RegisterEngineTypes();
        Scene& scene = engine_.world().CreateScene("Bench");
        for (int i = 0; i < count; ++i) {
            Object& o = engine_.world().AddRoot(scene, std::make_unique<Object>("Sleeper"));
            Sleeper& s = o.AddComponent<Sleeper>();
            sleepers_.push_back(&s);
            if (kind == Kind::LongTimer) s.StartCoroutine(s.SleepLong());
            if (kind == Kind::EveryFrame) s.StartCoroutine(s.EveryFrame());
        }
        for (int i = 0; i < kWarmUpFrames; ++i) engine_.Frame(kFrameSeconds);
    }

    Engine& engine() { return engine_; }
    long TotalWakes() const {
        long total = 0;
        for (const Sleeper* s : sleepers_) total += s->wakes;
        return total;
    }

private:
    Engine engine_;
    std::vector<Sleeper*> sleepers_;
};

void BM_FrameNoRoutines(benchmark::State& state) {
    RoutineWorld world(0, RoutineWorld::Kind::None);
    for (auto _ : state) world.engine().Frame(kFrameSeconds);
}
BENCHMARK(BM_FrameNoRoutines)->Unit(benchmark::kMicrosecond);

void BM_FrameRoutinesOnLongTimers(benchmark::State& state) {
    RoutineWorld world(kRoutines, RoutineWorld::Kind::LongTimer);
    for (auto _ : state) world.engine().Frame(kFrameSeconds);
    if (world.TotalWakes() != 0 || world.engine().scheduler().runningCount() != kRoutines)
        state.SkipWithError("a routine on a long timer woke up or ended");
}
BENCHMARK(BM_FrameRoutinesOnLongTimers)->Unit(benchmark::kMicrosecond);

void BM_FrameRoutinesEveryFrame(benchmark::State& state) {
    RoutineWorld world(kRoutines, RoutineWorld::Kind::EveryFrame);
    const long before = world.TotalWakes();
    for (auto _ : state) world.engine().Frame(kFrameSeconds);
    if (world.TotalWakes() - before != static_cast<long>(state.iterations()) * kRoutines)
        state.SkipWithError("not every routine resumed once per frame");
    state.counters["per_resume"] = PerItem(kRoutines);
}
BENCHMARK(BM_FrameRoutinesEveryFrame)->Unit(benchmark::kMicrosecond);

// The bare minimum a resume costs: a plain array of coroutine handles resumed in a loop.
struct BareTask {
    struct promise_type {
        BareTask get_return_object() { return BareTask{co::coroutine_handle<promise_type>::from_promise(*this)}; }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    explicit BareTask(co::coroutine_handle<promise_type> h) : handle(h) {}
    BareTask(BareTask&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    BareTask(const BareTask&) = delete;
    BareTask& operator=(const BareTask&) = delete;
    BareTask& operator=(BareTask&&) = delete;
    ~BareTask() {
        if (handle) handle.destroy();
    }
    co::coroutine_handle<promise_type> handle;
};

BareTask BareEveryFrame(long& wakes) {
    for (;;) {
        co_await co::suspend_always{};
        ++wakes;
    }
}

void BM_BareCoroutineResumes(benchmark::State& state) {
    std::vector<long> wakes(kRoutines, 0);
    std::vector<BareTask> tasks;
    std::vector<co::coroutine_handle<>> handles;
    for (int i = 0; i < kRoutines; ++i) {
        tasks.push_back(BareEveryFrame(wakes[static_cast<std::size_t>(i)]));
        handles.push_back(tasks.back().handle);
        handles.back().resume();  // to its first wait, as StartCoroutine does
    }
    for (auto _ : state) {
        for (co::coroutine_handle<> h : handles) h.resume();
        benchmark::ClobberMemory();
    }
    state.counters["per_resume"] = PerItem(kRoutines);
}
BENCHMARK(BM_BareCoroutineResumes)->Unit(benchmark::kMicrosecond);

// ---- 4. loading a generated scene file ----

// The one component type of the generated content: a number and a reference,
// so loading also resolves one reference per object.
struct Thing : Component {
    int count = 0;
    Handle<Object> buddy;
    static void Bind(TypeBuilder<Thing>& t) { t.field("count", &Thing::count).field("buddy", &Thing::buddy); }
};

void RegisterBenchTypes() {
    RegisterEngineTypes();
    Registry::Global().Add<Thing>("Bench::Thing");
}

// A content folder of its own under the system temp folder, removed at the end.
class TempContent {
public:
    TempContent() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gearmonger-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary content folder");
        root_ = pattern;
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "templates");
    }
    ~TempContent() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    const std::filesystem::path& root() const { return root_; }
    void Write(const std::filesystem::path& relative, const nlohmann::json& content) const {
        std::ofstream out(root_ / relative);
        out << content.dump(1);  // indented, as authored files are
        if (!out) throw std::runtime_error("cannot write " + relative.string());
    }

private:
    std::filesystem::path root_;
};

constexpr int kGroupSize = 10;  // a root and its children; every object refers to its group's root

// Appended rather than "t" + std::to_string(i): g++ 12 warns falsely (-Wrestrict) on that form.
std::string Numbered(std::string prefix, int index) { return prefix.append(std::to_string(index)); }
std::string ThingId(int index) { return Numbered("t", index); }

nlohmann::json ThingObject(int index, int buddy) {
    nlohmann::json fields;
    fields["count"] = index;
    fields["buddy"] = {{"ref", ThingId(buddy)}};
    nlohmann::json component;
    component["type"] = "Bench::Thing";
    component["fields"] = std::move(fields);
    nlohmann::json object;
    object["id"] = ThingId(index);
    object["name"] = Numbered("Thing ", index);
    object["components"] = nlohmann::json::array({std::move(component)});
    return object;
}

// `objects` objects in groups of kGroupSize: a root with its children.
nlohmann::json GeneratedScene(int objects) {
    nlohmann::json roots = nlohmann::json::array();
    for (int first = 0; first < objects; first += kGroupSize) {
        nlohmann::json group = ThingObject(first, first);
        nlohmann::json children = nlohmann::json::array();
        for (int i = first + 1; i < std::min(objects, first + kGroupSize); ++i) children.push_back(ThingObject(i, first));
        group["children"] = std::move(children);
        roots.push_back(std::move(group));
    }
    return {{"objects", std::move(roots)}};
}

// A temp content folder holding the generated scene and a build list naming it.
struct GeneratedContent {
    explicit GeneratedContent(int objects) {
        RegisterBenchTypes();
        content.Write("scenes/Generated.json", GeneratedScene(objects));
        content.Write("build.json", {{"scenes", {"Generated"}}});
    }
    TempContent content;
};

bool LoadedAsGenerated(const Scene& scene, int objects) {
    const auto roots = scene.GetRootGameObjects();
    if (roots.size() != static_cast<std::size_t>((objects + kGroupSize - 1) / kGroupSize)) return false;
    const Transform& group = roots.back()->transform();
    if (group.childCount() == 0) return false;
    const Thing* child = group.GetChild(0).gameObject().GetComponent<Thing>();
    return child && child->buddy.get() == roots.back();
}

// As a game would between loads: frames run (which also compacts the engine's
// per-frame lists), then the scene goes.
void RunAFrameAndUnload(Engine& engine, Scene& scene) {
    engine.Frame(kFrameSeconds);
    engine.scenes().UnloadScene(scene);
    engine.Frame(kFrameSeconds);
}

void BM_LoadGeneratedScene(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    GeneratedContent generated(objects);
    Engine engine(BenchConfig(generated.content.root()));
    const auto load = [&engine]() -> Scene& { return engine.scenes().LoadSceneNow("Generated"); };
    try {
        for (auto _ : state) {
            Scene& scene = load();
            state.PauseTiming();
            RunAFrameAndUnload(engine, scene);
            state.ResumeTiming();
        }
        Scene* scene = nullptr;
        const HeapUse use = MeasureHeap([&] { scene = &load(); });
        if (!LoadedAsGenerated(*scene, objects)) state.SkipWithError("the loaded scene is not the generated one");
        RunAFrameAndUnload(engine, *scene);
        ReportHeap(state, use, objects);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    state.counters["per_object"] = PerItem(objects);
}
BENCHMARK(BM_LoadGeneratedScene)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The first load of a process, as a game's first scene meets it: nothing warm.
// Run each size in a process of its own (bench/scene_load_fresh.sh): one timed
// load, then heap figures from a second, counted one.
// A line of /proc/self/status ("VmRSS:", "VmHWM:") in KiB, 0 when unknown.
double StatusKiB(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size()));
    return 0;
}

void BM_FirstLoadInProcess(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    GeneratedContent generated(objects);
    Engine engine(BenchConfig(generated.content.root()));
    const double residentBefore = StatusKiB("VmRSS:");
    try {
        for (auto _ : state) {
            Scene& scene = engine.scenes().LoadSceneNow("Generated");
            state.PauseTiming();
            if (!LoadedAsGenerated(scene, objects)) state.SkipWithError("the loaded scene is not the generated one");
            RunAFrameAndUnload(engine, scene);
            // Resident memory left once the scene is gone: what the load did not give back.
            state.counters["resident_left_KiB"] = StatusKiB("VmRSS:") - residentBefore;
            state.counters["resident_peak_KiB"] = StatusKiB("VmHWM:") - residentBefore;
            state.ResumeTiming();
        }
        Scene* scene = nullptr;
        const HeapUse use = MeasureHeap([&] { scene = &engine.scenes().LoadSceneNow("Generated"); });
        RunAFrameAndUnload(engine, *scene);
        ReportHeap(state, use, objects);
        state.counters["above_kept_B_per_obj"] = state.counters["peak_B_per_obj"].value - state.counters["kept_B_per_obj"].value;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    state.counters["per_object"] = PerItem(objects);
}
BENCHMARK(BM_FirstLoadInProcess)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Baseline: only reading the same file into memory and parsing it, which any loader must do.
void BM_ParseGeneratedSceneJson(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    GeneratedContent generated(objects);
    const std::filesystem::path file = generated.content.root() / "scenes" / "Generated.json";
    const auto parse = [&file] {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const nlohmann::json parsed = nlohmann::json::parse(text.str());
        benchmark::DoNotOptimize(parsed.size());
    };
    for (auto _ : state) parse();
    ReportHeap(state, MeasureHeap(parse), objects);
    state.counters["file_B_per_obj"] = static_cast<double>(std::filesystem::file_size(file)) / objects;
    state.counters["per_object"] = PerItem(objects);
}
BENCHMARK(BM_ParseGeneratedSceneJson)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// Baseline: the same objects, components and references made in code and put
// into a scene: the part of a load that is not reading the file.
std::vector<std::unique_ptr<Object>> BuildThingsInCode(int objects) {
    std::vector<std::unique_ptr<Object>> roots;
    for (int first = 0; first < objects; first += kGroupSize) {
        roots.push_back(std::make_unique<Object>(Numbered("Thing ", first)));
        Object& root = *roots.back();
        Thing& own = root.AddComponent<Thing>();
        own.count = first;
        own.buddy = &root;
        for (int i = first + 1; i < std::min(objects, first + kGroupSize); ++i) {
            Object& child = Object::Create(Numbered("Thing ", i), root.transform());
            Thing& thing = child.AddComponent<Thing>();
            thing.count = i;
            thing.buddy = &root;
        }
    }
    return roots;
}

void BM_BuildSameObjectsInCode(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    RegisterBenchTypes();
    Engine engine(BenchConfig());
    World& world = engine.world();
    const auto build = [&]() -> Scene& {
        Scene& scene = world.CreateScene("Built");
        world.AddRoots(scene, BuildThingsInCode(objects));
        return scene;
    };
    for (auto _ : state) {
        Scene& scene = build();
        state.PauseTiming();
        RunAFrameAndUnload(engine, scene);
        state.ResumeTiming();
    }
    Scene* scene = nullptr;
    const HeapUse use = MeasureHeap([&] { scene = &build(); });
    RunAFrameAndUnload(engine, *scene);
    ReportHeap(state, use, objects);
    state.counters["per_object"] = PerItem(objects);
}
BENCHMARK(BM_BuildSameObjectsInCode)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// Unloading a scene of many root objects (not a target; each root's destroy
// takes it out of the front of the scene's root list).
void BM_UnloadSceneOfRoots(benchmark::State& state) {
    const auto roots = static_cast<int>(state.range(0));
    RegisterBenchTypes();
    Engine engine(BenchConfig());
    World& world = engine.world();
    for (auto _ : state) {
        state.PauseTiming();
        Scene& scene = world.CreateScene("Roots");
        std::vector<std::unique_ptr<Object>> made;
        for (int i = 0; i < roots; ++i) made.push_back(std::make_unique<Object>("Root"));
        world.AddRoots(scene, std::move(made));
        state.ResumeTiming();
        world.UnloadScene(scene);
    }
    state.counters["per_root"] = PerItem(roots);
}
BENCHMARK(BM_UnloadSceneOfRoots)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// ---- 5. instantiating a template of 100 objects, 100 times ----

constexpr int kTemplateChildren = 9;        // under the root,
constexpr int kTemplateGrandchildren = 10;  // under each child: 1 + 9 + 90 = 100 objects
constexpr int kTemplateObjects = 1 + kTemplateChildren * (1 + kTemplateGrandchildren);
constexpr int kInstances = 100;

// Every object refers to the template's root, so each clone remaps 100 references.
nlohmann::json HundredObjectTemplate() {
    int next = 0;
    nlohmann::json root = ThingObject(next++, 0);
    nlohmann::json children = nlohmann::json::array();
    for (int c = 0; c < kTemplateChildren; ++c) {
        nlohmann::json child = ThingObject(next++, 0);
        nlohmann::json grandchildren = nlohmann::json::array();
        for (int g = 0; g < kTemplateGrandchildren; ++g) grandchildren.push_back(ThingObject(next++, 0));
        child["children"] = std::move(grandchildren);
        children.push_back(std::move(child));
    }
    root["children"] = std::move(children);
    return {{"objects", nlohmann::json::array({std::move(root)})}};
}

// An engine whose content holds the template, with a scene the instances go into.
class TemplateWorld {
public:
    TemplateWorld() : engine_(Prepared(content_)) { engine_.world().CreateScene("Bench"); }

    Engine& engine() { return engine_; }
    // The template built once, detached: what a component holding a template reference clones.
    std::unique_ptr<Object> BuildTemplate() {
        return engine_.scenes().templates().Build("Hundred", engine_.scenes().assets());
    }
    // Destroys the instances and lets a frame pass, as a game would.
    void Clear(std::vector<Object*>& instances) {
        for (Object* o : instances) engine_.world().DestroyImmediate(*o);
        instances.clear();
        engine_.Frame(kFrameSeconds);
    }

private:
    static EngineConfig Prepared(const TempContent& content) {
        RegisterBenchTypes();
        content.Write("templates/Hundred.json", HundredObjectTemplate());
        return BenchConfig(content.root());
    }
    TempContent content_;
    Engine engine_;
};

bool IsRemappedInstance(const Object& instance) {
    if (instance.name() != "Thing 0(Clone)" || instance.transform().childCount() != kTemplateChildren) return false;
    const Object& leaf = instance.transform().GetChild(kTemplateChildren - 1).GetChild(0).gameObject();
    const Thing* thing = leaf.GetComponent<Thing>();
    return thing && thing->buddy.get() == &instance;
}

// Runs `makeBatch` (which makes kInstances instances) in the timed loop and once
// more with the heap counted; reports per instance and per object.
template <class MakeBatch>
void RunInstanceBatches(benchmark::State& state, TemplateWorld& world, MakeBatch makeBatch, bool checkRemap) {
    std::vector<Object*> instances;
    instances.reserve(kInstances);
    try {
        for (auto _ : state) {
            makeBatch(instances);
            state.PauseTiming();
            world.Clear(instances);
            state.ResumeTiming();
        }
        const HeapUse use = MeasureHeap([&] { makeBatch(instances); });
        if (instances.size() != kInstances || (checkRemap && !IsRemappedInstance(*instances.back())))
            state.SkipWithError("the instances are not clones of the template");
        world.Clear(instances);
        ReportHeap(state, use, kInstances * kTemplateObjects);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    state.counters["per_instance"] = PerItem(kInstances);
    state.counters["per_object"] = PerItem(kInstances * kTemplateObjects);
}

void BM_InstantiateBuiltTemplate(benchmark::State& state) {
    TemplateWorld world;
    const std::unique_ptr<Object> original = world.BuildTemplate();
    RunInstanceBatches(
        state, world,
        [&](std::vector<Object*>& out) {
            for (int i = 0; i < kInstances; ++i) out.push_back(&Instantiate(*original));
        },
        true);
}
BENCHMARK(BM_InstantiateBuiltTemplate)->Unit(benchmark::kMillisecond);

void BM_InstantiateTemplateFile(benchmark::State& state) {
    TemplateWorld world;
    RunInstanceBatches(
        state, world,
        [](std::vector<Object*>& out) {
            for (int i = 0; i < kInstances; ++i) out.push_back(&InstantiateTemplate("Hundred"));
        },
        true);
}
BENCHMARK(BM_InstantiateTemplateFile)->Unit(benchmark::kMillisecond);

// Baseline: the same 100-object trees made in code and put into the scene.
Object& BuildHundredInCode(World& world) {
    auto owned = std::make_unique<Object>("Thing 0(Clone)");
    Object& root = *owned;
    const auto addThing = [&root](Object& o, int count) {
        Thing& t = o.AddComponent<Thing>();
        t.count = count;
        t.buddy = &root;
    };
    int next = 0;
    addThing(root, next++);
    for (int c = 0; c < kTemplateChildren; ++c) {
        Object& child = Object::Create(Numbered("Thing ", next), root.transform());
        addThing(child, next++);
        for (int g = 0; g < kTemplateGrandchildren; ++g) {
            Object& grandchild = Object::Create(Numbered("Thing ", next), child.transform());
            addThing(grandchild, next++);
        }
    }
    return world.AddRoot(*world.activeScene(), std::move(owned));
}

void BM_BuildSameTreesInCode(benchmark::State& state) {
    TemplateWorld world;
    RunInstanceBatches(
        state, world,
        [&world](std::vector<Object*>& out) {
            for (int i = 0; i < kInstances; ++i) out.push_back(&BuildHundredInCode(world.engine().world()));
        },
        true);
}
BENCHMARK(BM_BuildSameTreesInCode)->Unit(benchmark::kMillisecond);

void ReleaseFixtures() { CallbackFixture::ReleaseAll(); }

}  // namespace
}  // namespace engine::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    engine::bench::ReleaseFixtures();
    benchmark::Shutdown();
    return 0;
}
