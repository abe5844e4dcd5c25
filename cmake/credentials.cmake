# Credentials of the online services, compiled into the engine. The defaults
# are placeholders of the services' forms; the local stand-in service checks
# signatures with the same values. Set the real ones at configure time
# (-DSUNMERE_BAIDU_API_KEY=...).
set(SUNMERE_BAIDU_APP_ID "40718263" CACHE STRING "Baidu OCR application id (8 digits)")
set(SUNMERE_BAIDU_API_KEY "QwErTy7uIoPaSdFgHjKlZx2C" CACHE STRING "Baidu OCR API key (24 letters and digits)")
set(SUNMERE_BAIDU_SECRET_KEY "Mn4bVcXz9LkJhGfDsA3pOiUyTr5EwQ1z" CACHE STRING "Baidu OCR secret key (32 letters and digits)")
set(SUNMERE_YOUDAO_OCR_APP_KEY "3fa9c07be1d64258" CACHE STRING "Youdao OCR application key (16 hex digits)")
set(SUNMERE_YOUDAO_OCR_APP_SECRET "Hq7ZtRw2YxLm9KpVb4NcJd8GsFa1EuTo" CACHE STRING "Youdao OCR application secret")
set(SUNMERE_YOUDAO_TRANS_APP_KEY "8d21e7f4a0b96c35" CACHE STRING "Youdao translation application key (16 hex digits)")
set(SUNMERE_YOUDAO_TRANS_APP_SECRET "Pz3XkWq8RtYv1MnBc6LjHg9FdSa2QwEr" CACHE STRING "Youdao translation application secret")
set(SUNMERE_VOLC_ACCESS_KEY_ID "AKLTETYNo6VhRl6IaHb7GjBuNg9YqOmOpHfXdKqTdVvVsQb" CACHE STRING "VolcEngine access key id")
set(SUNMERE_VOLC_SECRET_ACCESS_KEY "Zk9QmW3rTx7LpB2vNc8HdJf5GsY1aKe4Uo6IiMnRbVtXyCwAqEzSlDgPhO==" CACHE STRING "VolcEngine secret access key")

foreach(name SUNMERE_BAIDU_APP_ID SUNMERE_BAIDU_API_KEY SUNMERE_BAIDU_SECRET_KEY
             SUNMERE_YOUDAO_OCR_APP_KEY SUNMERE_YOUDAO_OCR_APP_SECRET
             SUNMERE_YOUDAO_TRANS_APP_KEY SUNMERE_YOUDAO_TRANS_APP_SECRET
             SUNMERE_VOLC_ACCESS_KEY_ID SUNMERE_VOLC_SECRET_ACCESS_KEY)
  target_compile_definitions(sunmere_logic PRIVATE "${name}=\"${${name}}\"")
endforeach()
