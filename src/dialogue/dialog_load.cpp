// Dialogue trees from content files, checked as they are read: what points outside
// its table is reported and left out, so that the engine never meets it.
#include <string>

#include "dialogue/sc_dialog.h"
#include "engine/fields.h"

namespace {

// Takes out of a loaded tree the list entries that cannot be followed. Nodes are never erased,
// only entries in the lists that name them, so an index that passes the range check still means
// the same node when the run ends.
class TreeCheck {
public:
    TreeCheck(ClassDialog& tree, engine::FieldReport& report) : tree_(tree), report_(report) {}

    void Run() {
        Nodes(tree_.element, "element", "root");
        for (std::size_t n = 0; n < tree_.nodes.size(); ++n) {
            ClassDialogElement& node = tree_.nodes[n];
            const std::string at = "nodes[" + std::to_string(n) + "]";
            Nodes(node.element, at + ".element", "child");
            Condition(node.condition, at + ".condition");
            Function(node.function, at + ".function");
            Blocks(node.answer, at + ".answer");
            Blocks(node.question, at + ".question");
        }
    }

private:
    // Held by reference: the tree is changed in place, and both objects must outlive the checker.
    ClassDialog& tree_;
    engine::FieldReport& report_;

    // Erases the entries failing `bad`, reporting each.
    template <class T, class Bad>
    void Keep(std::vector<T>& list, const std::string& at, Bad bad) {
        // Survivors move to a fresh list, so `i` stays the position as read and reports do not
        // shift after a removal. With three nodes, {0, 7, 2} reports "[1]" and becomes {0, 2}.
        std::vector<T> kept;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = at + "[" + std::to_string(i) + "]";
            // `bad` returns the reason to drop an entry; an empty string keeps it.
            if (std::string why = bad(list[i]); !why.empty()) {
                report_.add(where, why + "; left out");
            } else {
                kept.push_back(std::move(list[i]));
            }
        }
        list = std::move(kept);
    }

    // Tests the range only: repeated indices and a node that lists itself both pass. With an empty
    // node table `count` is 0 and every entry goes.
    void Nodes(std::vector<int>& list, const std::string& at, const char* what) {
        const int count = static_cast<int>(tree_.nodes.size());
        Keep(list, at, [&](int i) {
            return i < 0 || i >= count ? std::string(what) + " " + std::to_string(i) +
                                             " outside the node table of " + std::to_string(count)
                                       : std::string();
        });
    }

    void Condition(ClassDialogCondition& set, const std::string& at) {
        Keep(set.element, at + ".element", [](const ClassDialogConditionElement& test) {
            const int k = static_cast<int>(test.condition);
            return k < 0 || k >= kAnswerConditionCount
                       ? "condition kind " + std::to_string(k) + " outside its table"
                       : std::string();
        });
    }

    void Function(ClassDialogFunction& list, const std::string& at) {
        Keep(list.element, at + ".element", [](const ClassDialogFunctionElement& action) {
            const int k = static_cast<int>(action.type);
            return k < 0 || k >= kDialogFunctionCount
                       ? "action kind " + std::to_string(k) + " outside its table"
                       : std::string();
        });
    }

    // Blocks and their pieces stay in place even when the lists inside them end up empty.
    void Blocks(std::vector<ClassAnswer>& blocks, const std::string& at) {
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            ClassAnswer& block = blocks[b];
            const std::string where = at + "[" + std::to_string(b) + "]";
            Condition(block.condition, where + ".condition");
            for (std::size_t p = 0; p < block.element.size(); ++p) {
                ClassAnswerElement& piece = block.element[p];
                const std::string in = where + ".element[" + std::to_string(p) + "]";
                Condition(piece.condition, in + ".condition");
                Keep(piece.insert.insert, in + ".insert.insert", [](const ClassDialogInsertElement& e) {
                    const int k = static_cast<int>(e.insert);
                    if (k < 0 || k >= kAnswerInsertCount) {
                        return "insert kind " + std::to_string(k) + " outside its table";
                    }
                    // Reached only for a valid kind, so an entry gets at most one report.
                    return e.symbol.empty() ? std::string("insert without a symbol") : std::string();
                });
            }
        }
    }
};

}  // namespace

// True means the tree has been checked, not that the file read cleanly: after a partial read that
// gave at least one node the result is still true, and the problems are found in `report`.
bool LoadDialogFile(const std::string& file, ClassDialog& tree, engine::FieldReport& report) {
    // Cleared first, so that nodes left from an earlier load cannot pass for nodes just read in
    // the empty test below.
    tree = ClassDialog();
    if (!engine::load_record_file(file, tree, report)) {
        // What read is kept; the check below takes out what cannot be walked.
        if (tree.nodes.empty()) {
            // The check has not run here, so `tree.element` may still hold unchecked indices.
            return false;
        }
    }
    TreeCheck(tree, report).Run();
    return true;
}
