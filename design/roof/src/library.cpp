// libroofgenx.so: the kernel's units come in whole from roofgenx_kern.
