#pragma once
// Base classes of XML-persisted objects and the program's own exception class.

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

// The program's own error type; carries a message.
class ELynvaleException : public std::runtime_error {
public:
    explicit ELynvaleException(const QString& message)
        : std::runtime_error(message.toStdString()), FMessage(message) {}
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

// A text that cannot be read as the number, date or time it should hold.
class EConvertError : public ELynvaleException {
public:
    using ELynvaleException::ELynvaleException;
};

// The common root of the data classes.
class TBaseLynvaleObject {
public:
    virtual ~TBaseLynvaleObject() = default;
};

// An object stored in one XML element.
class TLynvaleXMLObject : public TBaseLynvaleObject {
public:
    // Writes the object's data into XMLNode (children and attributes).
    virtual void ToXMLNode(QDomElement XMLNode) const = 0;
    // Reads the object's data from XMLNode; DataVersion is the format version of the
    // document it comes from.
    virtual void FromXMLNode(const QDomElement& XMLNode, int DataVersion) = 0;
    // A text describing the object; "No Description" unless overridden.
    virtual QString GetDescription() const;
    // Makes this object a copy of AObject: AObject is written into a scratch element
    // and read back from it (data version 1), so whatever both store in XML is copied.
    virtual void Assign(const TLynvaleXMLObject& AObject);
};

// A scratch document (no file) whose document element is "Lynvale".
QDomDocument NewLynvaleScratchDocument();

// Text of a document: indented by 2 blanks per level when Formatted, else on one
// line; no XML declaration, no trailing line break.
QString LynvaleDocumentText(const QDomDocument& Document, bool Formatted);

// The element name for items of class Name: the class name without its first
// letter and without namespaces ("TUserNutrientInfo" gives "UserNutrientInfo").
QString LynvaleListNodeNameFromClassName(const char* MangledOrPlainName);

// An owning, ordered list of stored objects, kept as one list element with one
// "Item" child per object. Concrete lists override CompareItemAndValue for Find.
// Items are made through CreateItem (by default T's default constructor).
template <class T>
class TLynvaleObjectList {
    static_assert(std::is_base_of_v<TLynvaleXMLObject, T>, "items must be stored objects");

public:
    // Orders two items: negative, zero or positive, as for Sort.
    using TComparer = std::function<int(const T& Left, const T& Right)>;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;
        explicit const_iterator(typename std::vector<std::unique_ptr<T>>::const_iterator it) : FIt(it) {}
        T* operator*() const { return FIt->get(); }
        const_iterator& operator++() { ++FIt; return *this; }
        const_iterator operator++(int) { const_iterator copy = *this; ++FIt; return copy; }
        bool operator==(const const_iterator& other) const { return FIt == other.FIt; }
        bool operator!=(const const_iterator& other) const { return FIt != other.FIt; }

    private:
        typename std::vector<std::unique_ptr<T>>::const_iterator FIt;
    };

    explicit TLynvaleObjectList(TComparer AComparer = {}) : FComparer(std::move(AComparer)) {}
    virtual ~TLynvaleObjectList() = default;
    TLynvaleObjectList(const TLynvaleObjectList&) = delete;
    TLynvaleObjectList& operator=(const TLynvaleObjectList&) = delete;
    TLynvaleObjectList(TLynvaleObjectList&&) noexcept = default;
    TLynvaleObjectList& operator=(TLynvaleObjectList&&) noexcept = default;

    // ---- the owning list ----
    int Count() const { return static_cast<int>(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    // The item at Index; raises ELynvaleException outside 0 .. Count() - 1.
    T* Items(int Index) const
    {
        CheckIndex(Index);
        return FItems[static_cast<size_t>(Index)].get();
    }
    T* operator[](int Index) const { return Items(Index); }
    T* First() const { return Items(0); }
    T* Last() const { return Items(Count() - 1); }
    const_iterator begin() const { return const_iterator(FItems.cbegin()); }
    const_iterator end() const { return const_iterator(FItems.cend()); }

    // Appends Item (the list takes it over) and returns it.
    T* Add(std::unique_ptr<T> Item)
    {
        T* raw = Item.get();
        FItems.push_back(std::move(Item));
        return raw;
    }
    // Inserts Item before Index (0 .. Count()).
    T* Insert(int Index, std::unique_ptr<T> Item)
    {
        if (Index < 0 || Index > Count())
            throw ELynvaleException(QStringLiteral("List index out of bounds (%1)").arg(Index));
        T* raw = Item.get();
        FItems.insert(FItems.begin() + Index, std::move(Item));
        return raw;
    }
    // Removes and frees the item at Index.
    void Delete(int Index)
    {
        CheckIndex(Index);
        FItems.erase(FItems.begin() + Index);
    }
    // Removes and frees Item; its former index, or -1 when the list does not hold it.
    int Remove(const T* Item)
    {
        const int index = IndexOf(Item);
        if (index >= 0)
            Delete(index);
        return index;
    }
    // Removes Item without freeing it and hands it back; empty when not held.
    std::unique_ptr<T> Extract(const T* Item)
    {
        const int index = IndexOf(Item);
        if (index < 0)
            return {};
        std::unique_ptr<T> result = std::move(FItems[static_cast<size_t>(index)]);
        FItems.erase(FItems.begin() + index);
        return result;
    }
    // Removes and frees every item.
    void Clear() { FItems.clear(); }
    int IndexOf(const T* Item) const
    {
        for (size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i].get() == Item)
                return static_cast<int>(i);
        return -1;
    }
    void Exchange(int Index1, int Index2)
    {
        CheckIndex(Index1);
        CheckIndex(Index2);
        std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
    }
    // Sorts with the list's comparer (nothing happens without one).
    void Sort()
    {
        if (FComparer)
            Sort(FComparer);
    }
    void Sort(const TComparer& Comparer)
    {
        std::sort(FItems.begin(), FItems.end(),
                  [&](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) { return Comparer(*a, *b) < 0; });
    }

    // ---- stored-object operations ----

    // True when Item matches Value; every concrete list overrides it.
    virtual bool CompareItemAndValue(const T& Item, const QVariant& Value) const
    {
        (void)Item;
        (void)Value;
        throw ELynvaleException(QStringLiteral("Please override the CompareItemAndValue function"));
    }

    // The list written below the document element "Lynvale" of a scratch document.
    virtual QString AsXML(bool Formatted) const
    {
        QDomDocument document = NewLynvaleScratchDocument();
        ToXMLNode(document.documentElement(), QString());
        return LynvaleDocumentText(document, Formatted);
    }

    // Appends the list element (NodeName, or the item class's node name when empty)
    // as the last child of XMLNode, with one "Item" child per item in list order.
    virtual void ToXMLNode(QDomElement XMLNode, const QString& NodeName = QString()) const
    {
        QDomDocument document = XMLNode.ownerDocument();
        QDomElement listElement = document.createElement(ListNodeName(NodeName));
        XMLNode.appendChild(listElement);
        for (const auto& item : FItems) {
            QDomElement itemElement = document.createElement(QStringLiteral("Item"));
            listElement.appendChild(itemElement);
            item->ToXMLNode(itemElement);
        }
    }

    // Empties the list and refills it with one item per child element of the list
    // element below XMLNode, whatever the children are called. A missing list element
    // leaves the list empty.
    virtual void FromXMLNode(const QDomElement& XMLNode, int DataVersion, const QString& NodeName = QString())
    {
        Clear();
        const QDomElement listElement = XMLNode.firstChildElement(ListNodeName(NodeName));
        for (QDomElement child = listElement.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            std::unique_ptr<T> item = CreateItem();
            item->FromXMLNode(child, DataVersion);
            FItems.push_back(std::move(item));
        }
    }

    // The first item, in list order, that matches Value; nullptr when none does.
    T* Find(const QVariant& Value) const
    {
        for (const auto& item : FItems)
            if (CompareItemAndValue(*item, Value))
                return item.get();
        return nullptr;
    }
    bool Exists(const QVariant& Value) const { return Find(Value) != nullptr; }

    // The name of the list element when none is given.
    virtual QString DefaultNodeName() const { return LynvaleListNodeNameFromClassName(typeid(T).name()); }

protected:
    // Makes a new, empty item for reading.
    virtual std::unique_ptr<T> CreateItem() const
    {
        if constexpr (std::is_default_constructible_v<T>)
            return std::make_unique<T>();
        else
            throw ELynvaleException(QStringLiteral("Please override the CreateItem function"));
    }

private:
    QString ListNodeName(const QString& NodeName) const { return NodeName.isEmpty() ? DefaultNodeName() : NodeName; }
    void CheckIndex(int Index) const
    {
        if (Index < 0 || Index >= Count())
            throw ELynvaleException(QStringLiteral("List index out of bounds (%1)").arg(Index));
    }

    TComparer FComparer;
    std::vector<std::unique_ptr<T>> FItems;
};
