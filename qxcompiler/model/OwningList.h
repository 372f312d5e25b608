#ifndef QXCOMPILER_MODEL_OWNINGLIST_H
#define QXCOMPILER_MODEL_OWNINGLIST_H

namespace QuixaLanugage {

// A list of objects that the passes hand each other as raw pointers, owned here:
// its release function runs when the owner goes, on whichever path a stage ends.
template <typename List, void (*Release)(List&)>
class OwningList {
public:
    OwningList() = default;
    OwningList(const OwningList&) = delete;
    OwningList& operator=(const OwningList&) = delete;
    ~OwningList() { Release(list); }

    // The list itself, for the passes that fill and read it.
    List& Get() { return list; }

private:
    List list;
};

} // namespace QuixaLanugage

#endif
