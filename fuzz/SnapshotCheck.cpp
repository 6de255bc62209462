#include "fuzz/SnapshotCheck.h"

#include <exception>
#include <memory>

#include "store/ObjectGraph.h"
// Every type a snapshot may hold is registered, so that inputs reach the readers of each.
#include "scenes/sample/SampleSnapshotTypes.h"
#include "store/SnapshotTypes.h"

namespace ObjectGraph::Fuzz {

namespace {

std::string CheckFile(std::string_view file) {
    std::shared_ptr<BinaryObject> root;
    try {
        root = Read(file);
    } catch (const GraphError&) {
        return {};
    } catch (const std::exception& error) {
        return std::string("the reader failed with something other than a GraphError: ") +
               error.what();
    }
    // Every type it made is registered, so the graph can be written; the way back must be the
    // same graph, whatever ids the input used.
    const std::string written = Write(root);
    const std::shared_ptr<BinaryObject> back = Read(written);
    if (Write(back) != written) {
        return "a graph that was read did not come back the same after writing";
    }
    return {};
}

}  // namespace

std::string CheckSnapshotFile(std::string_view bytes) {
    if (std::string problem = CheckFile(bytes); !problem.empty()) {
        return "as a file: " + problem;
    }
    if (std::string problem = CheckFile(Frame(bytes)); !problem.empty()) {
        return "as a payload: " + problem;
    }
    return {};
}

}  // namespace ObjectGraph::Fuzz
