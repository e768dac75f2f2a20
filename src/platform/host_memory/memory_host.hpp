/*
 * Serves the host interface from plain vectors in one Tablas, through thin view objects that hold
 * a reference to the tables and an id. An id is turned into the row at position id - 1, and every
 * call that returns a collection builds a fresh ColeccionMem of new views. The views keep
 * references into the tables and into single rows, so the Tablas must outlive the repository and
 * everything it hands out, and its vectors must not grow or shrink while views exist. Setters,
 * Update and unsupported calls end in noUsado, which throws std::logic_error.
 */
#pragma once
// A read-only host over plain in-memory tables (the compile benchmark, tests): it answers exactly the calls
// the compiler makes, each as cheaply as a lookup, so that the time measured is the compiler's own. Calls the
// compiler does not make throw.
#include "interfaces/host.hpp"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orvex::host::memoria {

// hijos and elementos hold ids, position + 1, into Tablas::paquetes and Tablas::elementos; padre
// is returned as ParentID unchanged, and 0 names no row because ids start at 1.
struct PaqueteMem {
    std::string nombre;
    std::int32_t padre = 0;
    std::vector<std::int32_t> hijos, elementos;
};
struct ElementoMem {
    // abstracto is what Abstract returns, "0" unless set; pdata4 is answered only by MiscData(3),
    // and ntype by Subtype.
    std::string tipo, nombre, estereotipo, abstracto = "0", pdata4;
    std::int32_t paquete = 0, ntype = 0;
    // Each pair becomes a new AtributoMem on every Attributes call.
    std::vector<std::pair<std::string, std::string>> atributos; // name, type
    // Ids into Tablas::conectores, turned into ConectorHost views by Connectors.
    std::vector<std::int32_t> conectores;
};
struct ConectorMem {
    // pdata1 is answered only by MiscData(0). The Origen fields feed ClientEnd and the Destino
    // fields feed SupplierEnd.
    std::string tipo, nombre, direccion, estereotipo, subtipo, pdata1;
    std::int32_t cliente = 0, proveedor = 0;
    std::string cardOrigen, cardDestino, rolOrigen, rolDestino;
    std::int32_t aggOrigen = 0, aggDestino = 0;
};
// Ids are positions + 1.
struct Tablas {
    // Row i of each vector has id i + 1, so paquetes[0] is package 1.
    std::vector<PaqueteMem> paquetes;
    std::vector<ElementoMem> elementos;
    std::vector<ConectorMem> conectores;
};

// Marked noreturn so overrides with a return type can end in this call without a return statement.
[[noreturn]] inline void noUsado() {
    throw std::logic_error("not used by the compiler");
}

class ColeccionMem : public ea::IDualCollection {
public:
    explicit ColeccionMem(std::vector<ea::DispatchPtr> items) : items_(std::move(items)) {}
    std::int32_t Count() override { return static_cast<std::int32_t>(items_.size()); }
    ea::DispatchPtr GetAt(std::int32_t i) override {
        // Out-of-range indexes throw ea::HostError, the same error type the repository lookups
        // throw.
        if (i < 0 || i >= Count()) throw ea::HostError("index out of range");
        return items_[static_cast<std::size_t>(i)];
    }
    ea::DispatchPtr AddNew(const std::string&, const std::string&) override { noUsado(); }
    void Delete(std::int32_t) override { noUsado(); }
    void DeleteAt(std::int32_t, bool) override { noUsado(); }
    // Does nothing, since the contents are fixed when the collection is built.
    void Refresh() override {}

private:
    std::vector<ea::DispatchPtr> items_;
};

class AtributoMem : public ea::IDualAttribute {
public:
    AtributoMem(std::string nombre, std::string tipo) : nombre_(std::move(nombre)), tipo_(std::move(tipo)) {}
    // Attributes have no row of their own, so both ids are 0.
    std::int32_t AttributeID() override { return 0; }
    std::int32_t ParentID() override { return 0; }
    std::string Name() override { return nombre_; }
    void SetName(const std::string&) override { noUsado(); }
    std::string Type() override { return tipo_; }
    void SetType(const std::string&) override { noUsado(); }
    std::string Notes() override { return ""; }
    void SetNotes(const std::string&) override { noUsado(); }
    std::string Default() override { return ""; }
    void SetDefault(const std::string&) override { noUsado(); }
    bool Update() override { noUsado(); }

private:
    std::string nombre_, tipo_;
};

class ExtremoMem : public ea::IDualConnectorEnd {
public:
    ExtremoMem(std::string rol, std::string card, std::int32_t agg)
        : rol_(std::move(rol)), card_(std::move(card)), agg_(agg) {}
    std::string Role() override { return rol_; }
    void SetRole(const std::string&) override { noUsado(); }
    std::string Cardinality() override { return card_; }
    void SetCardinality(const std::string&) override { noUsado(); }
    std::int32_t Aggregation() override { return agg_; }
    void SetAggregation(std::int32_t) override { noUsado(); }
    bool IsNavigable() override { return false; }
    void SetIsNavigable(bool) override { noUsado(); }
    bool Update() override { noUsado(); }

private:
    std::string rol_, card_;
    std::int32_t agg_;
};

class ConectorHost : public ea::IDualConnector {
public:
    // Indexes the row without a range check, so id must lie between 1 and the number of
    // connectors; RepositorioMem checks this, while ids taken from an element's conectores list
    // are used as given.
    ConectorHost(const Tablas& t, std::int32_t id)
        : t_(t), id_(id), c_(t.conectores[static_cast<std::size_t>(id - 1)]) {}
    std::int32_t ConnectorID() override { return id_; }
    std::string Name() override { return c_.nombre; }
    void SetName(const std::string&) override { noUsado(); }
    std::string Notes() override { return ""; }
    void SetNotes(const std::string&) override { noUsado(); }
    std::string Type() override { return c_.tipo; }
    void SetType(const std::string&) override { noUsado(); }
    std::string Stereotype() override { return c_.estereotipo; }
    void SetStereotype(const std::string&) override { noUsado(); }
    std::string Subtype() override { return c_.subtipo; }
    void SetSubtype(const std::string&) override { noUsado(); }
    std::int32_t ClientID() override { return c_.cliente; }
    void SetClientID(std::int32_t) override { noUsado(); }
    std::int32_t SupplierID() override { return c_.proveedor; }
    void SetSupplierID(std::int32_t) override { noUsado(); }
    // Each call builds a new end from the Origen columns; SupplierEnd does the same from the
    // Destino columns.
    ea::ConnectorEndPtr ClientEnd() override {
        return std::make_shared<ExtremoMem>(c_.rolOrigen, c_.cardOrigen, c_.aggOrigen);
    }
    ea::ConnectorEndPtr SupplierEnd() override {
        return std::make_shared<ExtremoMem>(c_.rolDestino, c_.cardDestino, c_.aggDestino);
    }
    std::string Direction() override { return c_.direccion; }
    void SetDirection(const std::string&) override { noUsado(); }
    std::int32_t Color() override { return -1; }
    void SetColor(std::int32_t) override { noUsado(); }
    std::int32_t SequenceNo() override { return 0; }
    void SetSequenceNo(std::int32_t) override { noUsado(); }
    std::string VirtualInheritance() override { return {}; }
    void SetVirtualInheritance(const std::string&) override { noUsado(); }
    std::int32_t DiagramID() override { return 0; }
    void SetDiagramID(std::int32_t) override { noUsado(); }
    // Only index 0 carries data; every other index gives an empty string.
    std::string MiscData(std::int32_t i) override { return i == 0 ? c_.pdata1 : ""; }
    void SetMiscData(std::int32_t, const std::string&) override { noUsado(); }
    bool Update() override { noUsado(); }

private:
    const Tablas& t_;
    std::int32_t id_;
    // A reference to the row itself, which stays valid only while Tablas::conectores is not
    // resized.
    const ConectorMem& c_;
};

class ElementoHost : public ea::IDualElement {
public:
    // Same precondition as ConectorHost: id must be a valid position + 1 in Tablas::elementos.
    ElementoHost(const Tablas& t, std::int32_t id)
        : t_(t), id_(id), e_(t.elementos[static_cast<std::size_t>(id - 1)]) {}
    std::int32_t ElementID() override { return id_; }
    std::string Name() override { return e_.nombre; }
    void SetName(const std::string&) override { noUsado(); }
    std::string Notes() override { return ""; }
    void SetNotes(const std::string&) override { noUsado(); }
    std::string Type() override { return e_.tipo; }
    void SetType(const std::string&) override { noUsado(); }
    std::int32_t Subtype() override { return e_.ntype; }
    void SetSubtype(std::int32_t) override { noUsado(); }
    std::string Stereotype() override { return e_.estereotipo; }
    void SetStereotype(const std::string&) override { noUsado(); }
    std::string Abstract() override { return e_.abstracto; }
    void SetAbstract(const std::string&) override { noUsado(); }
    std::int32_t PackageID() override { return e_.paquete; }
    void SetPackageID(std::int32_t) override { noUsado(); }
    std::int32_t ParentID() override { return 0; }
    void SetParentID(std::int32_t) override { noUsado(); }
    std::int32_t ClassfierID() override { return 0; }
    void SetClassfierID(std::int32_t) override { noUsado(); }
    std::string MiscData(std::int32_t i) override { return i == 3 ? e_.pdata4 : ""; }
    void SetMiscData(std::int32_t, const std::string&) override { noUsado(); }
    // Builds a fresh collection of new AtributoMem objects on every call, so two calls never share
    // items.
    ea::CollectionPtr Attributes() override {
        std::vector<ea::DispatchPtr> v;
        for (const auto& [n, tipo] : e_.atributos)
            v.push_back(std::make_shared<AtributoMem>(n, tipo));
        return std::make_shared<ColeccionMem>(std::move(v));
    }
    ea::CollectionPtr Connectors() override {
        std::vector<ea::DispatchPtr> v;
        // Each id becomes a ConectorHost over the same tables, so the connector ids listed here
        // must be valid.
        for (auto c : e_.conectores)
            v.push_back(std::make_shared<ConectorHost>(t_, c));
        return std::make_shared<ColeccionMem>(std::move(v));
    }
    bool Update() override { noUsado(); }

private:
    const Tablas& t_;
    std::int32_t id_;
    const ElementoMem& e_;
};

class PaqueteHost : public ea::IDualPackage {
public:
    PaqueteHost(const Tablas& t, std::int32_t id)
        : t_(t), id_(id), p_(t.paquetes[static_cast<std::size_t>(id - 1)]) {}
    std::int32_t PackageID() override { return id_; }
    std::string Name() override { return p_.nombre; }
    void SetName(const std::string&) override { noUsado(); }
    std::string Notes() override { return ""; }
    void SetNotes(const std::string&) override { noUsado(); }
    std::int32_t ParentID() override { return p_.padre; }
    void SetParentID(std::int32_t) override { noUsado(); }
    // Child packages are built from the ids in hijos, which must be valid positions + 1 in
    // Tablas::paquetes.
    ea::CollectionPtr Packages() override {
        std::vector<ea::DispatchPtr> v;
        for (auto h : p_.hijos)
            v.push_back(std::make_shared<PaqueteHost>(t_, h));
        return std::make_shared<ColeccionMem>(std::move(v));
    }
    ea::CollectionPtr Elements() override {
        std::vector<ea::DispatchPtr> v;
        for (auto e : p_.elementos)
            v.push_back(std::make_shared<ElementoHost>(t_, e));
        return std::make_shared<ColeccionMem>(std::move(v));
    }
    ea::CollectionPtr Diagrams() override {
        // Always an empty collection, since the tables hold no diagrams.
        return std::make_shared<ColeccionMem>(std::vector<ea::DispatchPtr>{});
    }
    ea::CollectionPtr Connectors() override { noUsado(); }
    bool Update() override { noUsado(); }

private:
    const Tablas& t_;
    std::int32_t id_;
    const PaqueteMem& p_;
};

class RepositorioMem : public ea::IDualRepository {
public:
    explicit RepositorioMem(const Tablas& t) : t_(t) {}
    ea::PackagePtr GetPackageByID(std::int32_t id) override {
        // Ids run from 1 to the table size; anything outside, 0 included, throws ea::HostError as
        // a host would for a missing package.
        if (id < 1 || static_cast<std::size_t>(id) > t_.paquetes.size())
            throw ea::HostError("Package not found");
        return std::make_shared<PaqueteHost>(t_, id);
    }
    ea::ElementPtr GetElementByID(std::int32_t id) override {
        if (id < 1 || static_cast<std::size_t>(id) > t_.elementos.size())
            throw ea::HostError("Element not found");
        return std::make_shared<ElementoHost>(t_, id);
    }
    ea::DiagramPtr GetDiagramByID(std::int32_t) override { noUsado(); }
    ea::ConnectorPtr GetConnectorByID(std::int32_t id) override {
        if (id < 1 || static_cast<std::size_t>(id) > t_.conectores.size())
            throw ea::HostError("Connector not found");
        return std::make_shared<ConectorHost>(t_, id);
    }
    ea::ObjectType GetTreeSelectedItemType() override { noUsado(); }
    ea::ObjectType GetTreeSelectedItem(ea::DispatchPtr&) override { noUsado(); }
    ea::ObjectType GetContextItemType() override { noUsado(); }
    ea::ObjectType GetContextItem(ea::DispatchPtr&) override { noUsado(); }
    std::shared_ptr<com::IUnknown> AddTab(const std::string&, const std::string&) override { noUsado(); }
    std::int32_t IsTabOpen(const std::string&) override { noUsado(); }
    bool ActivateTab(const std::string&) override { noUsado(); }
    bool RemoveTab(const std::string&) override { noUsado(); }
    void OpenDiagram(std::int32_t) override { noUsado(); }
    void SaveDiagram(std::int32_t) override { noUsado(); }
    void ReloadDiagram(std::int32_t) override { noUsado(); }
    void RefreshModelView(std::int32_t) override { noUsado(); }
    void ShowInProjectView(const ea::DispatchPtr&) override { noUsado(); }
    std::int32_t LibraryVersion() override { return 1000; }
    void CloseAddins() override { noUsado(); }
    ea::CollectionPtr Models() override { noUsado(); }
    // UI updates report as enabled and batch append as off; both setters accept a value and ignore
    // it.
    bool EnableUIUpdates() override { return true; }
    void SetEnableUIUpdates(bool) override {}
    bool BatchAppend() override { return false; }
    void SetBatchAppend(bool) override {}

private:
    const Tablas& t_;
};

} // namespace orvex::host::memoria
