// Writing a read fixture into a repository (packages, elements, attributes, classifiers, connectors,
// diagrams with their objects and links, through the repository builder), and the import entry points.
#include "base/files.hpp"
#include "platform/host/fixture.hpp"
#include "platform/host/fixture_model.hpp"
#include "platform/host/fixture_reader.hpp"
#include "platform/host/repository_builder.hpp"
#include "platform/host/store.hpp"

#include <fstream>
#include <functional>
#include <sstream>

namespace orvex::host {

namespace {

using namespace fixture;

// The row an item's connectors and diagram objects refer to: a package's element row, an element's own.
std::int32_t objectRowOf(const Node* n) {
    return n->isPackage() ? n->objectId : n->id;
}

// The packages and elements under `n`, with their attributes, in order.
void writeItems(RepositoryBuilder& b, Repository& repo, Node* n) {
    Store& store = *repo.store();
    for (auto& child : n->children) {
        Node* c = child.get();
        if (c->isPackage()) {
            c->id = b.addPackage(c->name, n->isPackage() ? n->id : 0, c->notes);
            if (!c->isTopPackage()) {
                auto rows = store.db().rows(
                    "SELECT Object_ID FROM t_object WHERE Object_Type = 'Package' AND PDATA1 = ?",
                    {std::to_string(c->id)});
                if (!rows.empty()) c->objectId = static_cast<std::int32_t>(sqlInt(rows[0][0]));
            }
        } else {
            Node* pkg = n;
            while (!pkg->isPackage())
                pkg = pkg->parent;
            ElementOptions o;
            o.stereotype = c->stereotype;
            o.notes = c->notes;
            o.subtype = c->subtype;
            o.parent = n->isElement() ? n->id : 0;
            o.misc = c->misc;
            c->id = b.addElement(pkg->id, c->type, c->name, o);
            if (!c->abstractText.empty() && c->abstractText != "0") {
                auto el = repo.GetElementByID(c->id);
                el->SetAbstract(c->abstractText);
                el->Update();
            }
            for (const auto& a : c->attributes)
                b.addAttribute(c->id, a.name, a.type, {.notes = a.notes, .defaultValue = a.defaultValue});
        }
        writeItems(b, repo, c);
    }
}

// Classifiers, once every element has its id.
void writeClassifiers(Repository& repo, Node* n) {
    if (n->classifier != nullptr) {
        auto el = repo.GetElementByID(n->id);
        el->SetClassfierID(n->classifier->id);
        el->Update();
    }
    for (auto& c : n->children)
        writeClassifiers(repo, c.get());
}

void writeConnectors(RepositoryBuilder& b, Document& doc) {
    for (auto& c : doc.connectors) {
        ConnectorOptions o;
        o.name = c->name;
        o.direction = c->direction;
        o.stereotype = c->stereotype;
        o.subtype = c->subtype;
        o.notes = c->notes;
        o.misc = c->misc;
        o.color = c->color;
        o.sequenceNo = c->sequenceNo;
        o.source = {c->sourceEnd.role, c->sourceEnd.card, c->sourceEnd.aggregation,
                    c->sourceEnd.navigable ? std::optional<bool>(true) : std::nullopt};
        o.target = {c->targetEnd.role, c->targetEnd.card, c->targetEnd.aggregation,
                    c->targetEnd.navigable ? std::optional<bool>(true) : std::nullopt};
        c->id = b.addConnector(c->type, objectRowOf(c->sourceNode), objectRowOf(c->targetNode), o);
        if (c->classNode != nullptr) b.makeAssociationClass(c->classNode->id, c->id);
    }
}

// The diagrams under `n` with their objects and links, once the connectors have their ids.
void writeDiagrams(RepositoryBuilder& b, Node* n) {
    for (auto& d : n->diagrams) {
        Node* pkg = n;
        while (!pkg->isPackage())
            pkg = pkg->parent;
        d.id = b.addDiagram(pkg->id, d.name, d.type,
                            {.notes = d.notes,
                             .version = d.version,
                             .parentElement = n->isElement() ? n->id : 0,
                             .locked = d.locked,
                             .showDetails = d.showDetails});
        for (const auto& o : d.objects)
            b.addDiagramObject(d.id, objectRowOf(o.node), {o.left, o.top, o.right, o.bottom}, o.style);
        for (const auto& l : d.links)
            b.addDiagramLink(d.id, l.connector->id, l.hidden);
    }
    for (auto& c : n->children)
        writeDiagrams(b, c.get());
}

// Writes a checked document into a repository.
void write(Document& doc, Repository& repo) {
    RepositoryBuilder b(std::static_pointer_cast<Repository>(
        std::static_pointer_cast<ea::IDualRepository>(repo.shared_from_this())));
    writeItems(b, repo, &doc.root);
    writeClassifiers(repo, &doc.root);
    writeConnectors(b, doc);
    writeDiagrams(b, &doc.root);
    // Connectors that belong to a diagram, now that the diagrams have their ids.
    for (auto& c : doc.connectors) {
        if (c->diagram == nullptr) continue;
        auto con = repo.GetConnectorByID(c->id);
        con->SetDiagramID(c->diagram->id);
        con->Update();
    }
}

} // namespace

void loadFixture(Repository& repo, std::string_view text, std::string_view sourceName) {
    auto doc = Reader(text, std::string(sourceName)).read();
    GestureScope gesture(repo);
    // All or nothing, even inside a longer gesture.
    repo.store()->write([&] { write(*doc, repo); });
}

std::shared_ptr<Repository> importFixture(std::string_view text,
                                          const std::filesystem::path& newRepositoryFile,
                                          std::string_view sourceName) {
    // Read and check the text before any file is created.
    auto doc = Reader(text, std::string(sourceName)).read();
    std::error_code ec;
    if (std::filesystem::exists(newRepositoryFile, ec))
        throw ea::HostError("cannot create repository file '" + newRepositoryFile.string() +
                            "': the file already exists");
    // The repository is written under a temporary name beside the new file and takes its name only once
    // complete, so that no failure (a kill included) ever leaves a partial repository under that name.
    const std::filesystem::path temp = base::temporarySibling(newRepositoryFile, "import");
    auto removeTemp = [&] {
        std::filesystem::remove(temp, ec);
        std::filesystem::remove(temp.string() + "-journal", ec);
    };
    try {
        auto repo = Repository::create(temp);
        try {
            GestureScope gesture(*repo);
            write(*doc, *repo);
            gesture.end();
        } catch (...) {
            repo->close();
            throw;
        }
        repo->close();
        try {
            base::placeNewFile(temp, newRepositoryFile);
        } catch (const std::runtime_error& e) {
            throw ea::HostError(std::string("cannot create repository file: ") + e.what());
        }
    } catch (...) {
        removeTemp();
        throw;
    }
    return Repository::open(newRepositoryFile);
}

std::shared_ptr<Repository> importFixtureFile(const std::filesystem::path& fixtureFile,
                                              const std::filesystem::path& newRepositoryFile) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fixtureFile, ec))
        throw ea::HostError("fixture file '" + fixtureFile.string() + "' is not a regular file");
    std::ifstream in(fixtureFile, std::ios::binary);
    if (!in) throw ea::HostError("cannot read fixture file '" + fixtureFile.string() + "'");
    std::stringstream ss;
    ss << in.rdbuf();
    return importFixture(ss.str(), newRepositoryFile, fixtureFile.filename().string());
}

std::shared_ptr<Repository> importFixtureInMemory(std::string_view text, std::string_view sourceName) {
    auto doc = Reader(text, std::string(sourceName)).read();
    auto repo = Repository::createInMemory();
    GestureScope gesture(*repo);
    write(*doc, *repo);
    return repo;
}

} // namespace orvex::host
