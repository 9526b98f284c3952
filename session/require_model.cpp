/*
 * Turns the null that stands for a missing model into a resource exception for views.
 */
#include "session/require_model.h"

#include "session/object_list.h"

namespace korvo {

CKorvoObjectList& RequireModel() {
  CKorvoObjectList* model = CKorvoObjectList::GetObjectList();
  if (model == nullptr) AfxThrowResourceException("a view needs the model");
  return *model;
}

}  // namespace korvo
