#include "NodeCollector.h"

NodeCollector::NodeCollector(IScene* scene, TimeValue t, Interface* ip, bool exportSelected)
    : ip_(ip), scene_(scene), time_(t), exportSelected_(exportSelected) {
    if (scene_) scene_->EnumTree(this);
}

int NodeCollector::callback(INode* node) {
    if (!node) return TREE_CONTINUE;
    Object* obj = node->EvalWorldState(time_, TRUE).obj;
    if (!obj) return TREE_CONTINUE;  // nothing to export on this node
    if (exportSelected_ && !node->Selected()) return TREE_CONTINUE;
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
    if (take) items_.push_back({node, obj});
    return TREE_CONTINUE;
}

Box3 NodeCollector::WorldBounds() {
    Box3 all;
    ViewExp* vpt = ip_ ? ip_->GetViewport(0) : nullptr;
    for (const Entry& it : items_) {
        Box3 b;
        it.object->GetWorldBoundBox(time_, it.node, vpt, b);
        all += b;
    }
    if (vpt && ip_) ip_->ReleaseViewport(vpt);
    return all;
}
