// libfitout.so: the units come in whole from fitout_kern.
