// Walks the host's scene once and keeps the nodes an exporter may write,
// each with the object its world state evaluates to.
#pragma once

#include <vector>

#include "max.h"

class NodeCollector : public ITreeEnumProc {
  public:
    // A collected node and the object its world state evaluated to.
    struct Entry {
        INode* node;
        Object* object;
    };

    // With exportSelected only selected nodes are collected.
    NodeCollector(IScene* scene, TimeValue t, Interface* ip, bool exportSelected);
    int callback(INode* node) override;
    int Count() const { return (int)m_items.size(); }
    const Entry& Item(int index) const { return m_items[(size_t)index]; }
    Box3 WorldBounds();

  private:
    Interface* m_ip;
    IScene* m_scene;
    TimeValue m_time;
    bool m_exportSelected;
    std::vector<Entry> m_items;
};
