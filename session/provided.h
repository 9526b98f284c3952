#pragma once

namespace korvo {

/** The base of an interface that the model declares and a higher floor implements, once in the process.
 *
 *  The implementer registers by holding a `Registration`:
 *
 *      class CKorvoListTabCtrl : public CTabCtrl, public ListTabs {
 *        ...
 *        ListTabs::Registration registration_{*this};  // the last member
 *      };
 *
 *  Where the constructor's or destructor's own work must not be called into, hold a
 *  `std::optional<Registration>` and fill and reset it there. User-interface thread only. */
template <class Interface>
class Provided {
 public:
  /** Null while nobody is registered; the model then does without. */
  static Interface* Get() { return current_; }

  class Registration {
   public:
    explicit Registration(Interface& implementation) : implementation_(&implementation) {
      current_ = implementation_;
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    ~Registration() {
      if (current_ == implementation_) current_ = nullptr;
    }

   private:
    Interface* implementation_;
  };

 protected:
  ~Provided() = default;

 private:
  static inline Interface* current_ = nullptr;
};

}  // namespace korvo
