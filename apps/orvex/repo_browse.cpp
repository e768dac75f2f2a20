// `orvex repo tree` and `orvex repo ls`: what a repository holds, read only, so that a person can find the
// paths and ids the other commands and the gestures take.
#include "cli.hpp"
#include "package_lookup.hpp"
#include "platform/host/repository.hpp"

#include <ostream>
#include <set>

namespace orvex::app {

namespace {

// Queries each item of the collection for interface T and drops those that lack it; a null
// collection gives an empty vector.
template <class T> std::vector<std::shared_ptr<T>> itemsOf(const ea::CollectionPtr& list) {
    std::vector<std::shared_ptr<T>> out;
    if (!list) return out;
    const std::int32_t n = list->Count();
    for (std::int32_t i = 0; i < n; ++i)
        if (auto item = com::queryInterface<T>(list->GetAt(i))) out.push_back(item);
    return out;
}

std::string quotedName(const std::string& name) {
    return "\"" + name + "\"";
}

// The singular word is used only for exactly one: "0 elements", "1 element", "2 elements".
std::string count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// One package and, indented, its diagrams and the packages under it. Each package is shown once, even when
// the file's parents loop.
void printTree(ea::IDualPackage& package, int depth, std::set<std::int32_t>& seen, std::ostream& out) {
    // The seen set is shared by the whole walk, so a package reached a second time is skipped
    // together with its subtree.
    if (!seen.insert(package.PackageID()).second) return;
    // Each level indents by two spaces, and diagrams sit one step deeper than their package's
    // line.
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    const auto elements = itemsOf<ea::IDualElement>(package.Elements());
    out << indent << package.Name() << "/ [#" << package.PackageID() << "] ("
        << count(elements.size(), "element", "elements") << ")\n";
    for (const auto& d : itemsOf<ea::IDualDiagram>(package.Diagrams()))
        out << indent << "  diagram " << quotedName(d->Name()) << " [#" << d->DiagramID() << "] " << d->Type()
            << "\n";
    for (const auto& child : itemsOf<ea::IDualPackage>(package.Packages()))
        printTree(*child, depth + 1, seen, out);
}

} // namespace

// Every top package is walked with one shared seen set, so no package is printed twice across
// different top packages.
int repoTree(const std::filesystem::path& file, std::ostream& out) {
    auto repo = openRepository(file);
    std::set<std::int32_t> seen;
    for (const auto& top : itemsOf<ea::IDualPackage>(repo->Models()))
        printTree(*top, 0, seen, out);
    repo->close();
    return kExitOk;
}

int repoList(const std::filesystem::path& file, const std::string& path, std::ostream& out) {
    auto repo = openRepository(file);
    // If the package is not found, the lambda closes the repository before the UserError is
    // thrown.
    ea::PackagePtr package = findPackageOrSuggest(
        *repo, path, [&] { repo->close(); }, file.string());
    const std::string where = repo->pathOfPackage(package->PackageID());
    // Shows the package's full path when the repository gives one, and its bare name otherwise.
    out << (where.empty() ? package->Name() : where) << "/ [#" << package->PackageID() << "]\n";
    for (const auto& p : itemsOf<ea::IDualPackage>(package->Packages()))
        out << "  package " << quotedName(p->Name()) << " [#" << p->PackageID() << "]\n";
    for (const auto& e : itemsOf<ea::IDualElement>(package->Elements())) {
        out << "  " << e->Type() << " " << quotedName(e->Name());
        // The stereotype is printed between << and >> only when it is not empty.
        if (!e->Stereotype().empty()) out << " <<" << e->Stereotype() << ">>";
        out << " [#" << e->ElementID() << "]\n";
    }
    for (const auto& d : itemsOf<ea::IDualDiagram>(package->Diagrams()))
        out << "  diagram " << quotedName(d->Name()) << " [#" << d->DiagramID() << "] " << d->Type() << "\n";
    repo->close();
    return kExitOk;
}

} // namespace orvex::app
