/*
 * Gathers the exportable nodes while the collector is being constructed: EnumTree hands each node
 * to callback, which filters by evaluated object, selection, visibility and kind. WorldBounds
 * later merges the boxes of the kept nodes at the same time value.
 */
#include "NodeCollector.h"

NodeCollector::NodeCollector(IScene* scene, TimeValue t, Interface* ip, bool exportSelected)
    : m_ip(ip), m_scene(scene), m_time(t), m_exportSelected(exportSelected) {
    // Runs callback before the constructor returns, so the members it reads must already be set in
    // the initializer list.
    if (m_scene) m_scene->EnumTree(this);
}

int NodeCollector::callback(INode* node) {
    // Rejected nodes also return TREE_CONTINUE, so the walk goes on to the nodes after them.
    if (!node) return TREE_CONTINUE;
    Object* obj = node->EvalWorldState(m_time, TRUE).obj;
    if (!obj) return TREE_CONTINUE;  // nothing to export on this node
    if (m_exportSelected && !node->Selected()) return TREE_CONTINUE;
    if (node->IsHidden()) return TREE_CONTINUE;
    bool take = false;
    if (obj->CanConvertToType(triObjectClassID)) {
        take = true;
    } else {
        Class_ID cid = obj->ClassID();
        switch (obj->SuperClassID()) {
        case CAMERA_CLASS_ID: take = cid == SIMPLE_CAM_CLASS_ID; break;
        case LIGHT_CLASS_ID:
            take = cid == FSPOT_LIGHT_CLASS_ID || cid == OMNI_LIGHT_CLASS_ID || cid == SPOT_LIGHT_CLASS_ID;
            break;
        case HELPER_CLASS_ID: take = cid == DUMMY_CLASS_ID; break;
        default: break;
        }
    }
    if (take) m_items.push_back({node, obj});
    return TREE_CONTINUE;
}

Box3 NodeCollector::WorldBounds() {
    Box3 all;
    ViewExp* vpt = m_ip ? m_ip->GetViewport(0) : nullptr;
    for (const Entry& it : m_items) {
        Box3 b;
        it.object->GetWorldBoundBox(m_time, it.node, vpt, b);
        all += b;
    }
    if (vpt && m_ip) m_ip->ReleaseViewport(vpt);
    return all;
}
